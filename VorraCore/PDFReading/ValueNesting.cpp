#include "ValueNesting.h"

bool ValueNesting::wordNext() const
{
    if (m_frames.empty())
        return false;
    const Frame& frame = m_frames.back();
    return (frame.dictionary && frame.keyNext) || frame.depth + 1 > kDeepest;
}

ValueNesting::Taken ValueNesting::take(Part part)
{
    if (m_frames.empty()) {
        if (part == Part::dictionaryOpen)
            m_frames.push_back({ true, true, false, false, 0 });
        else if (part == Part::listOpen)
            m_frames.push_back({ false, true, false, false, 0 });
        else
            return { Taken::Outside::read, false, true, false };
        return {};
    }
    Frame& frame = m_frames.back();
    if (frame.dictionary && frame.keyNext) {
        // A key, the dictionary's end, or any other word, which makes the dictionary none.
        if (part == Part::dictionaryClose) {
            m_frames.pop_back();
            return valueRead(false, false);
        }
        if (part == Part::name) {
            frame.keyNext = false;
            return {};
        }
        return noValue(part);
    }
    if (frame.depth + 1 > kDeepest || part == Part::keyword)
        return noValue(part);
    // A list inside a list directly among the instructions is none; anywhere else it is read.
    const bool listsInside = frame.dictionary || frame.listsInside;
    const bool inList = !frame.dictionary || frame.inList;
    const int depth = frame.depth + 1;
    switch (part) {
    case Part::value:
    case Part::name:
        return valueRead(true, false);
    case Part::dictionaryOpen:
        m_frames.push_back({ true, true, false, inList, depth });
        return {};
    case Part::listOpen:
        if (!listsInside && inList)
            return noValue(part);
        m_frames.push_back({ false, true, listsInside, true, depth });
        return {};
    case Part::keyword:
    case Part::dictionaryClose:
    case Part::listClose:
    case Part::delimiter:
        break;
    }
    return noValue(part);
}

ValueNesting::Taken ValueNesting::valueRead(bool itself, bool list)
{
    if (m_frames.empty())
        return { Taken::Outside::read, false, itself, list };
    Frame& frame = m_frames.back();
    if (frame.dictionary) {
        frame.keyNext = true;
        return {};
    }
    return { Taken::Outside::nothing, m_frames.size() == 1, itself, list };
}

ValueNesting::Taken ValueNesting::noValue(Part ending)
{
    while (!m_frames.empty()) {
        // A dictionary with a value that is none is none itself; a list goes on past it, but for
        // its own end.
        if (m_frames.back().dictionary) {
            m_frames.pop_back();
            continue;
        }
        if (ending != Part::listClose)
            return {};
        m_frames.pop_back();
        return valueRead(false, true);
    }
    // Outside them all, a part of the instructions that is none, whatever word ended it.
    return { Taken::Outside::none, false, false, false };
}
