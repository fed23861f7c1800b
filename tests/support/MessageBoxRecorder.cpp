/*
 * Sends message boxes to the recorder created last. The constructor installs Record as the
 * subset's handler and saves the handler and recorder it replaced, and the destructor puts both
 * back, so recorders must end in the reverse of the order they were made.
 */
#include "tests/support/MessageBoxRecorder.h"

namespace
{
MessageBoxRecorder* s_pCurrent = nullptr;
}

MessageBoxRecorder::MessageBoxRecorder(int nAnswer)
    : answer(nAnswer), m_pOuter(s_pCurrent), m_previous(QuarnSetMessageBoxHandler(Record))
{
    s_pCurrent = this;
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    QuarnSetMessageBoxHandler(m_previous);
    s_pCurrent = m_pOuter;
}

std::vector<std::string> MessageBoxRecorder::Texts() const
{
    std::vector<std::string> texts;
    for (const RecordedBox& box : boxes)
        texts.push_back(box.text);
    return texts;
}

int MessageBoxRecorder::Record(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    const RecordedBox box{hWnd, lpCaption != nullptr ? lpCaption : "",
                          lpText != nullptr ? lpText : "", uType};
    // With no recorder alive, the box is answered IDOK and not kept.
    if (s_pCurrent == nullptr)
        return IDOK;
    s_pCurrent->boxes.push_back(box);
    if (s_pCurrent->onBox)
        s_pCurrent->onBox(box);
    return s_pCurrent->answer;
}
