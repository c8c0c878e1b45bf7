/*
 * Checks that a list model turns the step from one set of rows to another into the right signals.
 * A small model of numbered rows passes each new list to the replaceRows it inherits, with the id
 * as the key that tells which row is which. The test runs a table of before and after lists, each
 * through a fresh model, and compares the rows counted from the recorded signals with the expected
 * numbers. It then also reads the rows back through the model's own interface.
 */
#include "Views/RowListModel.h"

#include "Vorra/ModelTester.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct NumberedRow {
    int id = 0;
    QString text;

    // Compares the text as well as the id, so the check of the final rows also catches a row with
    // the right id and an old text.
    bool operator==(const NumberedRow&) const = default;
};

// A list of numbered rows, told its new rows as a screen's list is.
class NumberedRows : public RowListModel<NumberedRow> {
public:
    void setRows(const QList<NumberedRow>& next)
    {
        replaceRows(m_rows, next, [](const NumberedRow& row) { return row.id; });
    }
    const QList<NumberedRow>& rows() const { return m_rows; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const NumberedRow* row = rowAt(index);
        return row && role == Qt::DisplayRole ? QVariant(row->text) : QVariant();
    }
};

// The text follows from the id (7 gives "row 7"), so rows with equal ids are equal and a case
// built only from these expects no redraw.
QList<NumberedRow> numbered(const QList<int>& ids)
{
    QList<NumberedRow> rows;
    for (int id : ids)
        rows.append({ id, u"row %1"_s.arg(id) });
    return rows;
}

// The signals carry the first and last row, both included: first 1 and last 2 are two rows. A run
// told in one signal counts the same as its rows told singly.
int rowsIn(const QSignalSpy& spy)
{
    int rows = 0;
    for (const QList<QVariant>& signal : spy)
        rows += signal.at(2).toInt() - signal.at(1).toInt() + 1;
    return rows;
}

} // namespace

// Each change of the rows reaches the views as the removes, inserts and redraws it is made of, or as a
// reset when those would be too many, and a model tester in Fatal mode follows every step: a count,
// an index or a signal out of step with the rows ends the program.
TEST(ListRowsModel, TellsTheViewsEachChangeAsItsRemovesInsertsAndRedraws)
{
    // From ids 0 to 999, everyOtherNew swaps each even id for a new one (2 becomes 1002),
    // everyOther drops the 500 even ids one by one, and twoRunsOut drops 100 to 199 and 500 to
    // 549, 150 rows in two runs.
    QList<int> many;
    QList<int> everyOtherNew;
    QList<int> everyOther;
    QList<int> twoRunsOut;
    for (int id = 0; id < 1000; ++id) {
        many.append(id);
        everyOtherNew.append(id % 2 == 1 ? id : 1000 + id);
        if (id % 2 == 1)
            everyOther.append(id);
        if ((id < 100 || id >= 200) && (id < 500 || id >= 550))
            twoRunsOut.append(id);
    }
    QList<NumberedRow> renamed = numbered({ 1, 2, 3 });
    // Id 2 stays and only its text differs, so one redraw is expected, with no remove or insert.
    renamed[1].text = u"renamed"_s;

    const struct {
        const char* change;
        QList<NumberedRow> before;
        QList<NumberedRow> after;
        int removed;
        int inserted;
        int redrawn;
        bool reset;
    } cases[] = {
        { "a row comes first", numbered({ 1, 2, 3 }), numbered({ 0, 1, 2, 3 }), 0, 1, 0, false },
        { "rows in the middle go", numbered({ 1, 2, 3, 4 }), numbered({ 1, 4 }), 2, 0, 0, false },
        { "rows go and come between rows that stay", numbered({ 1, 2, 3, 4 }), numbered({ 1, 5, 3, 6 }), 2, 2, 0,
            false },
        { "a row that stays changes", numbered({ 1, 2, 3 }), renamed, 0, 0, 1, false },
        { "a row that stays moves", numbered({ 1, 2, 3 }), numbered({ 3, 1, 2 }), 3, 3, 0, false },
        { "an identifier twice", numbered({ 5, 1, 1 }), numbered({ 1, 1, 5 }), 3, 3, 0, false },
        { "the first rows", {}, numbered({ 1, 2 }), 0, 2, 0, false },
        { "the last rows go", numbered({ 1, 2 }), {}, 2, 0, 0, false },
        { "too many steps", numbered(many), numbered(everyOtherNew), 0, 0, 0, true },
        { "runs of rows go", numbered(many), numbered(twoRunsOut), 150, 0, 0, false },
        { "runs of rows come", numbered(twoRunsOut), numbered(many), 0, 150, 0, false },
        { "rows go between a row and its new place", numbered({ 1, 2, 3, 4, 5 }), numbered({ 1, 4, 3 }), 4, 2, 0,
            false },
        { "too many runs go", numbered(many), numbered(everyOther), 0, 0, 0, true },
        { "rows come round an identifier twice", numbered({ 1, 1 }), numbered({ 0, 1, 2, 1, 3 }), 0, 3, 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        NumberedRows model;
        // Filled before the tester and the spies are attached, so the signals of this first fill
        // are not counted.
        model.setRows(c.before);
        checkModel(&model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy redrawn(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

        model.setRows(c.after);
        EXPECT_EQ(model.rows(), c.after);
        // Stops the test here on a wrong count, since the loop below would otherwise index past
        // the end of the expected rows.
        ASSERT_EQ(model.rowCount(), c.after.size());
        for (int row = 0; row < model.rowCount(); ++row)
            EXPECT_EQ(model.index(row).data().toString(), c.after.at(row).text);
        EXPECT_EQ(rowsIn(removed), c.removed);
        EXPECT_EQ(rowsIn(inserted), c.inserted);
        int redrawnRows = 0;
        for (const QList<QVariant>& signal : redrawn)
            redrawnRows += signal.at(1).toModelIndex().row() - signal.at(0).toModelIndex().row() + 1;
        EXPECT_EQ(redrawnRows, c.redrawn);
        EXPECT_EQ(reset.size(), c.reset ? 1 : 0);
    }
}
