// Message maps: each class lists the messages it handles, one entry a line, and a lookup walks
// the class's map and then its bases'. The window-message entries are in CWnd.h.
#pragma once

#include "CObject.h"

class CCmdTarget;

// Marks message handlers in class declarations; it expands to nothing.
#define afx_msg

// Calls the handler of one entry on the object: unpacks wParam and lParam into the handler's
// own argument types and packs its result into the message's result.
typedef LRESULT (*AFX_PMSG_ADAPTOR)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // 0 ends a map
    UINT nCode;    // WM_COMMAND: the notification code (0 for menus, accelerators, clicks)
    UINT nID;      // WM_COMMAND: the command or control id
    AFX_PMSG_ADAPTOR pfnAdaptor;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // NULL for the root
    const AFX_MSGMAP_ENTRY* lpEntries;
};

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // The first entry for the message, searching this class's map first and then each base's;
    // NULL when no class in the chain handles it. nCode and nID are only compared for
    // WM_COMMAND.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// The entries are built inside a member function of the class, so that their adaptors may call
// its protected handlers; ThisClass names the class for the entry macros.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// clang-format off
#define END_MESSAGE_MAP()                                                                          \
            {0, 0, 0, nullptr}};                                                                   \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap,                    \
                                              &_messageEntries[0]};                                \
        return &messageMap;                                                                        \
    }
// clang-format on

// One entry whose adaptor runs the statements after nID with pThis, wParam and lParam in
// scope. Handlers are named through QUARN_HANDLER, a member pointer of the exact signature, so a
// handler declared with other argument or result types does not compile.
#define QUARN_MSGMAP_ENTRY(nMessage, nCode, nID, ...)                                              \
    {nMessage, nCode, nID,                                                                         \
     [](CCmdTarget* pTarget, [[maybe_unused]] WPARAM wParam,                                       \
        [[maybe_unused]] LPARAM lParam) -> LRESULT                                                 \
     {                                                                                             \
         [[maybe_unused]] ThisClass* pThis = static_cast<ThisClass*>(pTarget);                     \
         __VA_ARGS__                                                                               \
     }},

#define QUARN_HANDLER(name, ...) (pThis->*static_cast<__VA_ARGS__>(&ThisClass::name))

#define ON_COMMAND(id, memberFxn)                                                                  \
    QUARN_MSGMAP_ENTRY(WM_COMMAND, 0, id, QUARN_HANDLER(memberFxn, void (ThisClass::*)())();       \
                       return 0;)
