#pragma once

#include "Models/Library.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

// A category for a vendor: the first of the user's rules whose text occurs in the vendor's name,
// else the category of the stored expense whose vendor shares the most words with it (the latest
// such expense on a tie); nothing when neither gives one. The identifier is not checked against the
// categories. Reads every stored vendor on each call; many calls on the same books are quicker
// through CategorySuggestion::Index.
std::optional<QUuid> suggestCategory(const Library& library, const QString& vendor);

namespace CategorySuggestion {

// The words of a name: the lower-cased text cut at every character that is not a letter, keeping
// the pieces of four or more characters, each once, sorted. Letters of every script count, by the
// first code point of each character; digits, blanks and punctuation separate. Canonically
// equivalent spellings give the same word.
QList<QString> words(const QString& name);

// The rules and the stored vendors of one state of the books, read once so that each suggestion
// against them costs only the words it looks up. It gives exactly what suggestCategory gives for
// the library it was built from; build it again when it is no longer current.
class Index {
public:
    explicit Index(const Library& library);

    std::optional<QUuid> suggest(const QString& vendor) const;
    // Whether the library's expenses and rules are still the very lists the index was built from.
    // The index shares them (no copy is made), and any change to a shared list gives the library a
    // list of its own, so this is exact; until the index is rebuilt it keeps the old lists alive.
    bool isCurrent(const Library& library) const;

private:
    struct Rule {
        QString contains; // lower-cased, composed
        QUuid categoryID;
    };
    // The categorised expenses whose vendors have one set of words, by their latest expense.
    struct Group {
        qsizetype lastIndex = -1;
        QUuid categoryID;
    };

    RecordList<Expense> m_expenses; // shared with the library it was built from
    QList<CategoryRule> m_ruleSource; // the same
    QList<Rule> m_rules;
    std::vector<Group> m_groups;
    QHash<QString, std::vector<qsizetype>> m_groupsByWord;
};

} // namespace CategorySuggestion
