#pragma once

#include <QtGlobal>

#include <vector>

// The lists and dictionaries of a drawing's instructions, read one inside another as the PDF
// library reads them, values nested at most kDeepest deep (the instructions' own parts at depth 0).
// Where a dictionary's key should stand, or deeper than that, the next part is taken as one word,
// never a string's beginning; a word there that is no key, or no dictionary's end, makes the
// dictionary none, and each dictionary holding it. A list goes on past a value that is none but for
// its own end, and a list directly inside a list that stands among the instructions is none.
class ValueNesting {
public:
    static constexpr int kDeepest = 512;

    // A part of the instructions as read: a value in itself (a number, a string, true…), an
    // operator's word, a name, the marks that open and close dictionaries and lists, and any other
    // delimiter taken as a word of its own.
    enum class Part : quint8 { value, keyword, name, dictionaryOpen, dictionaryClose, listOpen, listClose, delimiter };

    // What taking a part came to.
    struct Taken {
        // Outside every list and dictionary: nothing (a list or dictionary is still being read), a
        // part of the instructions read whole, or one that is none.
        enum class Outside : quint8 { nothing, read, none };
        Outside outside = Outside::nothing;
        // A value read whole directly inside the outermost list, when it is one.
        bool inOutermostList = false;
        // Of the value read whole: whether it is the part taken itself, or else whether it is a
        // list (not a dictionary) that the part ended.
        bool itself = false;
        bool list = false;
    };

    // Whether the library reads the next part as one word.
    bool wordNext() const;
    // Whether a list or dictionary is being read.
    bool inside() const { return !m_frames.empty(); }
    Taken take(Part part);

private:
    // A dictionary or a list being read, and the depth its values are read at.
    struct Frame {
        bool dictionary = false;
        bool keyNext = true; // of a dictionary: a key comes next, not its value
        bool listsInside = true; // of a list: whether a list inside it is read as one
        bool inList = false; // of a dictionary: whether it stands inside a list, at any depth
        int depth = 0;
    };

    // The innermost list or dictionary has been given a value read whole, or one that is none,
    // ended by the part given.
    Taken valueRead(bool itself, bool list);
    Taken noValue(Part ending);

    std::vector<Frame> m_frames; // the innermost last
};
