#pragma once

// The files a person brings the program, or another program hands it: receipts mailed by their
// vendor (whose sender's name may hold characters no one sees and a line break, as mail programs
// write them), copies of receipts the books hold, bank statements (whose remarks may hold the same,
// a line break quoted among them) and a file named as a statement that holds none. What each is
// due to make, and what the books keep of its texts, is the person's, never read off the program.

#include "Unseen.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace WaysIn {

// A file to bring, what it is, and what it holds that the books keep.
struct Handed {
    enum class Is { receipt, filedReceipt, statement, notAStatement };
    QString path;
    Is is = Is::receipt;
    QString sender; // a receipt's: the vendor as its mail names the sender
    QStringList remarks; // a statement's: the remarks of its lines, one a line

    QString name() const { return QFileInfo(path).fileName(); }
    bool isStatement() const { return is == Is::statement || is == Is::notAStatement; }
};

QString written(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// A name as a mail program may write it: now and then characters no one sees among it (no joiner
// but in plain letters, where it spells nothing), a bell, or a line break and more words after it.
QString salted(const QString& name, std::mt19937_64& rng)
{
    const auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QString text = name;
    if (pick(100) < 45)
        text = withUnseen(text, rng, false);
    if (pick(100) < 15)
        text.insert(1 + pick(int(text.size()) - 1), QChar(0x07));
    if (pick(100) < 20)
        text += pick(2) ? u"\r\nAmount due: 0.00"_s : u"\nAmount due: 0.00"_s;
    return text;
}

// A receipt mailed by the vendor, for the total in rupees: the sender's name written as an encoded
// word of UTF-8, as mail programs write a name that is not plain ASCII.
QByteArray mailedReceipt(const QString& sender, int rupees)
{
    return "From: =?UTF-8?B?" + sender.toUtf8().toBase64()
        + "?= <orders@shop.example>\r\nSubject: Your receipt\r\nDate: Tue, 5 Mar 2024 10:00:00 +0000\r\n"
          "Content-Type: text/plain; charset=utf-8\r\n\r\nThank you for your order.\r\nTotal: Rs. "
        + QByteArray::number(rupees) + ".00\r\n";
}

// A field of a statement's line written as a spreadsheet writes it: quoted, its quotes doubled.
QByteArray quoted(const QString& field)
{
    return '"' + field.toUtf8().replace("\"", "\"\"") + '"';
}

// A statement of one or two lines in the columns one bank writes, each paid out for an amount no
// record of the books holds (so that nothing matches it), `made` telling them apart.
QByteArray statementOf(const QStringList& remarks, int made)
{
    QByteArray text = "S No.,Value Date,Transaction Date,Cheque Number,Transaction Remarks,"
                      "Withdrawal Amount (INR ),Deposit Amount (INR ),Balance (INR )\n";
    for (qsizetype i = 0; i < remarks.size(); ++i) {
        const QByteArray day = "0" + QByteArray::number(1 + (made + int(i)) % 9) + "/03/2024";
        text += QByteArray::number(i + 1) + ',' + day + ',' + day + ",-," + quoted(remarks.at(i)) + ','
            + QByteArray::number(1000 + 10 * made + int(i)) + ".37,0.00,50000.00\n";
    }
    return text;
}

// A remark as a bank writes it: now and then characters no one sees among it, or a line break in it.
QString remarkOf(int made, int line, std::mt19937_64& rng)
{
    const auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    QString remark = u"UPI/Zorba Cabs "_s + QString::number(made) + u"/"_s + QString::number(line + 1);
    if (pick(100) < 40)
        remark = withUnseen(remark, rng, false);
    if (pick(100) < 20)
        remark.insert(remark.indexOf(u'/') + 1, u"\nAmount due: 0.00 "_s);
    return remark;
}

// A receipt the vendor named `sender` mailed, made in `folder`: `made` tells it from every other
// file made, its total too.
Handed receiptFrom(const QString& sender, const QString& folder, int made)
{
    Handed handed;
    handed.is = Handed::Is::receipt;
    handed.sender = sender;
    handed.path = written(
        QDir(folder).filePath(u"receipt "_s + QString::number(made) + u".eml"_s), mailedReceipt(sender, 100 + made));
    return handed;
}

// A new receipt, a statement or a file named as a statement that holds none, made in `folder`;
// `made` tells it from every other file made. (A copy of a receipt the books hold is made from it.)
Handed newFile(Handed::Is is, const QString& folder, int made, std::mt19937_64& rng)
{
    const QString number = QString::number(made);
    Handed handed;
    handed.is = is;
    switch (is) {
    case Handed::Is::filedReceipt:
    case Handed::Is::receipt:
        return receiptFrom(salted(u"Kettlewick Stores "_s + number, rng), folder, made);
    case Handed::Is::statement: {
        const int lines = 1 + int(std::uniform_int_distribution<int>(0, 1)(rng));
        for (int line = 0; line < lines; ++line)
            handed.remarks.append(remarkOf(made, line, rng));
        handed.path
            = written(QDir(folder).filePath(u"statement "_s + number + u".csv"_s), statementOf(handed.remarks, made));
        break;
    }
    case Handed::Is::notAStatement:
        handed.path = written(QDir(folder).filePath(u"notes "_s + number + u".csv"_s), "Shopping list\nmilk,bread\n");
        break;
    }
    return handed;
}

} // namespace WaysIn

} // namespace
