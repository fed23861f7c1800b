// The generated source: static structures and one object whose constructor registers them.
#include "resources/compiler/RegistrationEmitter.h"

#include <cstdio>

namespace quarn::rc
{

namespace
{

std::string Hex(unsigned long n)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%lx", n);
    return sz;
}

// Twelve bytes to a line, each followed by a comma.
std::string ByteRows(const std::string& bytes)
{
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i > 0)
            out += i % 12 == 0 ? "\n    " : " ";
        char sz[8];
        std::snprintf(sz, sizeof sz, "0x%02x,", static_cast<unsigned char>(bytes[i]));
        out += sz;
    }
    return out;
}

void EmitDialog(const DialogTemplate& dialog, std::string& out)
{
    const std::string strId = std::to_string(dialog.m_nId);
    out += "const QuarnDialogResource s_dialog" + strId + " = {\n    " + strId + ", " +
           std::to_string(dialog.m_nLanguage) + ", " + Hex(dialog.m_dwStyle) + ", " +
           Hex(dialog.m_dwExStyle) + ", " + std::to_string(dialog.m_x) + ", " +
           std::to_string(dialog.m_y) + ", " + std::to_string(dialog.m_cx) + ", " +
           std::to_string(dialog.m_cy) + ",\n    " + QuoteCppString(dialog.m_strCaption) + ", " +
           std::to_string(dialog.m_nPointSize) + ", " +
           (dialog.m_strFaceName.empty() ? "nullptr" : QuoteCppString(dialog.m_strFaceName)) +
           "};\n\n";
}

void EmitIcon(const IconGroup& icon, std::string& out)
{
    const std::string strId = std::to_string(icon.m_nId);
    out +=
        "const unsigned char s_abIcon" + strId + "[] = {\n    " + ByteRows(icon.m_bytes) + "\n};\n";
    out += "const QuarnIconResource s_icon" + strId + " = {" + strId + ", s_abIcon" + strId +
           ", sizeof s_abIcon" + strId + "};\n\n";
}

} // namespace

std::string QuoteCppString(const std::string& str)
{
    std::string out = "\"";
    for (char ch : str)
    {
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '"')
            out += std::string("\\") + ch;
        else if (ch == '\n')
            out += "\\n";
        else if (ch == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte >= 0x7F)
        {
            // Octal takes at most three digits, so a following digit cannot join the escape.
            char sz[8];
            std::snprintf(sz, sizeof sz, "\\%03o", byte);
            out += sz;
        }
        else
            out += ch;
    }
    return out + "\"";
}

std::string EmitRegistrationSource(const ResourceScript& script, const std::string& strScriptName)
{
    std::string out = "// Generated from " + strScriptName +
                      " by quarnrc at build time; do not edit.\n"
                      "#include \"platform/win32-posix/user32/Resources.h\"\n\n"
                      "namespace\n{\n\n";
    for (const DialogTemplate& dialog : script.m_dialogs)
        EmitDialog(dialog, out);
    for (const IconGroup& icon : script.m_icons)
        EmitIcon(icon, out);
    out += "struct CResourceRegistration\n{\n    CResourceRegistration()\n    {\n";
    for (const DialogTemplate& dialog : script.m_dialogs)
        out +=
            "        QuarnRegisterDialogResource(&s_dialog" + std::to_string(dialog.m_nId) + ");\n";
    for (const IconGroup& icon : script.m_icons)
        out += "        QuarnRegisterIconResource(&s_icon" + std::to_string(icon.m_nId) + ");\n";
    out += "    }\n};\n\nconst CResourceRegistration s_registration;\n\n} // namespace\n";
    return out;
}

} // namespace quarn::rc
