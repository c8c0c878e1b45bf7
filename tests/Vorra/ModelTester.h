#pragma once

#include <QAbstractItemModelTester>

// Puts a list model under Qt's model tester for as long as the model lives, in Fatal mode: a count,
// an index, a parent or a change signal out of step with the rows ends the test program there and
// then, where a warning would only be printed and the test pass. The screens' tests put each of their
// list models under it before a user's changes reach it.
inline void checkModel(QAbstractItemModel* model)
{
    new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
}
