// The hotspot's picture slots: what replaces a slot's picture and what leaves it alone.

#include "launcher/CImageHotspot.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace
{

// A slot's old picture that tells when it is deleted.
class WatchedDIB : public COXDIB
{
public:
    explicit WatchedDIB(bool& bDeleted) : m_bDeleted(bDeleted) {}
    ~WatchedDIB() override { m_bDeleted = true; }

private:
    bool& m_bDeleted;
};

} // namespace

// Only an existing file replaces the old picture, and it does so even when the loader does not
// know its extension: the slot is then empty.
TEST(CImageHotspot, LoadImageSlotReplacesThePictureOnlyFromAnExistingFile)
{
    LauncherFolder folder;
    MessageBoxRecorder boxes;
    folder.WritePicture("image.JPG", SolidPicture(6, 4, 0x406080));
    folder.WriteFile("res/image.png", "\x89PNG\r\n");

    enum Outcome
    {
        Kept,
        Emptied,
        Replaced
    };
    const struct
    {
        const char* name;
        const char* path;
        Outcome outcome;
    } cases[] = {
        {"no path", nullptr, Kept},
        {"empty path", "", Kept},
        {"missing file", "res/absente.jpg", Kept},
        {"unknown extension", "res/image.png", Emptied},
        {"picture", "res/image.JPG", Replaced},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = c.path != nullptr && *c.path != '\0' ? folder.Path(c.path) : "";
        bool bDeleted = false;
        CImageHotspot hotspot;
        COXDIB* pOld = new WatchedDIB(bDeleted);
        hotspot.m_pImagePressed = pOld;

        hotspot.LoadImageSlot(c.path != nullptr ? path.c_str() : nullptr, hotspot.m_pImagePressed);

        EXPECT_EQ(bDeleted, c.outcome != Kept);
        switch (c.outcome)
        {
            case Kept:
                EXPECT_EQ(hotspot.m_pImagePressed, pOld);
                break;
            case Emptied:
                EXPECT_EQ(hotspot.m_pImagePressed, nullptr);
                break;
            case Replaced:
                ASSERT_NE(hotspot.m_pImagePressed, nullptr);
                EXPECT_EQ(hotspot.m_pImagePressed->GetSize().cx, 6);
                EXPECT_EQ(hotspot.m_pImagePressed->GetSize().cy, 4);
                break;
        }
        EXPECT_EQ(hotspot.m_pImageNormal, nullptr);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}
