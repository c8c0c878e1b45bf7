/*
 * Times EmailReceipt on one ordinary receipt message, parsed whole, and on two long strings of
 * markup that never closes, given straight to stripHTML. Each input is built before its timed
 * loop, so the cost of making it stays out of the result.
 */
#include "Receipts/EmailReceipt.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A receipt e-mail as shops send them: a text and an HTML alternative and a 1 MB PDF in Base64.
QByteArray receiptMessage()
{
    QByteArray pdf(1'000'000, '\0');
    for (qsizetype i = 0; i < pdf.size(); ++i)
        pdf[i] = char((i * 7919) % 251);
    QByteArray encoded = pdf.toBase64();
    QByteArray wrapped;
    // MIME allows 76 characters a line: the 1,333,336 characters of Base64 make 17,544 lines, the
    // last of 68, because mid stops at the end.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        wrapped += encoded.mid(i, 76) + "\r\n";
    QByteArray html;
    for (int row = 0; row < 200; ++row)
        html += "<tr><td class=\"item\">Item " + QByteArray::number(row) + "</td><td>&#8377;1,180.00</td></tr>\r\n";
    return "From: \"Fresh Mart\" <orders@freshmart.example>\r\nSubject: =?UTF-8?Q?Receipt_=E2=82=B9_540?=\r\n"
           "Date: Tue, 5 Mar 2024 10:00:00 +0000\r\nContent-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
           "--outer\r\nContent-Type: multipart/alternative; boundary=\"inner\"\r\n\r\n"
           "--inner\r\nContent-Type: text/html\r\n\r\n<html><body><table>"
        + html
        + "</table></body></html>\r\n--inner--\r\n--outer\r\nContent-Type: application/pdf; name=\"bill.pdf\"\r\n"
          "Content-Transfer-Encoding: base64\r\n\r\n"
        + wrapped + "--outer--\r\n";
}

void BM_ParseReceiptEmailWithOneMegabytePDF(benchmark::State& state)
{
    const QByteArray message = receiptMessage();
    for (auto _ : state)
        benchmark::DoNotOptimize(EmailReceipt::parse(message));
    // The rate counts the message as sent, Base64 and markup included: about 1.4 MB a turn, not
    // the 1 MB of the PDF.
    state.SetBytesProcessed(state.iterations() * message.size());
}
BENCHMARK(BM_ParseReceiptEmailWithOneMegabytePDF)->Unit(benchmark::kMillisecond);

void BM_StripFiveMegabytesOfUnclosedScripts(benchmark::State& state)
{
    // 714,285 openings, 4,999,995 characters, and no closing bracket: a search to the end from
    // each opening would take quadratic time.
    const QString html = u"<script"_s.repeated(5'000'000 / 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(EmailReceipt::stripHTML(html));
}
BENCHMARK(BM_StripFiveMegabytesOfUnclosedScripts)->Unit(benchmark::kMillisecond);

void BM_StripFiveMegabytesOfOpenBrackets(benchmark::State& state)
{
    const QString html = u"<"_s.repeated(5'000'000);
    for (auto _ : state)
        benchmark::DoNotOptimize(EmailReceipt::stripHTML(html));
}
BENCHMARK(BM_StripFiveMegabytesOfOpenBrackets)->Unit(benchmark::kMillisecond);

} // namespace
