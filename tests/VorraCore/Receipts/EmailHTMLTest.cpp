#include "Receipts/EmailReceipt.h"
#include "Receipts/ReceiptPatterns.h"
#include "support/Patience.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

// The stripping of tags as plain regular expressions, applied literally: the reference the scans
// match. Character references are decoded as the reader decodes them; they have a table of their own.
QString referenceStripHTML(const QString& html)
{
    static const QRegularExpression elements = ReceiptPatterns::compile(uR"((?is)<(script|style)[^>]*>.*?</\1>)");
    static const QRegularExpression breaks = ReceiptPatterns::compile(uR"((?i)<br\s*/?>|</(p|div|tr|li|h\d)>)");
    static const QRegularExpression tags = ReceiptPatterns::compile(uR"(<[^>]+>)");
    QString text = html;
    text.replace(elements, u" "_s);
    text.replace(breaks, u"\n"_s);
    text.replace(tags, u" "_s);
    text = EmailReceipt::decodeHTMLEntities(text);
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        QString trimmed = line;
        while (trimmed.startsWith(u' ') || trimmed.startsWith(u'\t'))
            trimmed.remove(0, 1);
        while (trimmed.endsWith(u' ') || trimmed.endsWith(u'\t'))
            trimmed.chop(1);
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines.join(u'\n');
}

} // namespace

TEST(EmailHTML, TagsBreaksAndEntitiesBecomePlainLines)
{
    const std::pair<QString, QString> cases[] = {
        { u"<p>Total&nbsp;&#8377;1,180.00</p><p>  Paid </p>"_s, u"Total \u20B91,180.00\nPaid"_s },
        { u"<STYLE>p{}</style><Script src=x>alert(1)</SCRIPT>Shop"_s, u"Shop"_s },
        { u"<script>never closed<p>Shop</p>"_s, u"never closed Shop"_s },
        { u"a<br>b<BR />c<br/ >d</h2>e</li>f</TR>g"_s, u"a\nb\nc d\ne\nf\ng"_s },
        { u"&amp;lt;b&amp;gt; &quot;x&quot; &copy;"_s, u"&lt;b&gt; \"x\" \u00A9"_s },
        { u"a <> b < c"_s, u"a <> b < c"_s },
        { u"\n \t\n"_s, QString() },
    };
    for (const auto& [html, text] : cases) {
        EXPECT_EQ(EmailReceipt::stripHTML(html), text) << html.toStdString();
        EXPECT_EQ(referenceStripHTML(html), text) << html.toStdString();
    }
}

// Every character reference HTML mail is written with is read once, left to right; what is no
// reference stays as written.
TEST(EmailHTML, CharacterReferencesAreDecoded)
{
    const std::pair<QString, QString> cases[] = {
        { u"Tea &mdash; &copy; 2024 &ndash; &hellip; &rsquo;s &eacute;&Eacute; &euro;5 &trade;"_s,
            u"Tea \u2014 \u00A9 2024 \u2013 \u2026 \u2019s \u00E9\u00C9 \u20AC5 \u2122"_s },
        { u"&#8377;100 &#x20B9;100 &#X20b9;1 &#38;&#x26; &#8377 &#128512;"_s,
            u"\u20B9100 \u20B9100 \u20B91 && \u20B9 \U0001F600"_s },
        // Numbers 128 to 159 as Windows-1252 writes them; nothing, a surrogate or past the last
        // character as U+FFFD; a no-break space as a plain space.
        { u"&#150; &#147;q&#148; &#0; &#xD800; &#x110000; &#99999999999;"_s,
            u"\u2013 \u201Cq\u201D \uFFFD \uFFFD \uFFFD \uFFFD"_s },
        { u"a&nbsp;b&#160;c"_s, u"a b c"_s },
        { u"&amp;amp; &lt;&gt;&quot;&apos;"_s, u"&amp; <>\"'"_s },
        // Unknown names, names in the wrong case, missing semicolons and lone ampersands stay.
        { u"AT&T &bogus; &COPY; &copy &# &#x; &;"_s, u"AT&T &bogus; &COPY; &copy &# &#x; &;"_s },
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(EmailReceipt::decodeHTMLEntities(html), text) << html.toStdString();
    EXPECT_EQ(EmailReceipt::stripHTML(u"<p>Coffee &mdash; &#8377;120</p>"_s), u"Coffee \u2014 \u20B9120"_s);
}

// The scans give the same text as the expressions on many random texts made of the pieces that
// matter: openings and closings in any case (the long s and the Kelvin sign fold too), unclosed
// tags, stray brackets, white space of every kind and digits of other scripts.
TEST(EmailHTML, TheScansMatchTheExpressions)
{
    const QStringList pieces = { u"<script"_s, u"<SCRIPT>"_s, u"<\u017Fcript>"_s, u"</script>"_s, u"</Script>"_s,
        u"</script >"_s, u"<style"_s, u"<styles a='1'>"_s, u"</style>"_s, u"</STYLE>"_s, u"<"_s, u">"_s, u"</"_s,
        u"<br"_s, u"<BR"_s, u"/>"_s, u"/"_s, u"</p>"_s, u"</P"_s, u"</div>"_s, u"</tr>"_s, u"</li>"_s, u"</h1>"_s,
        u"</h\u0663>"_s, u"</h\U0001D7CE>"_s, u"</hx>"_s, u"<b>"_s, u"<>"_s, u"&amp;"_s, u"&lt;"_s, u"&#8377;"_s,
        u"&nbsp;"_s, u" "_s, u"\t"_s, u"\n"_s, u"\u00A0"_s, u"\u2028"_s, u"\f"_s, u"a"_s, u"x y"_s, u"\u212A"_s };
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> count(1, 16);
    std::uniform_int_distribution<qsizetype> pick(0, pieces.size() - 1);
    for (int round = 0; round < 20'000; ++round) {
        QString html;
        for (int i = count(random); i > 0; --i)
            html += pieces[pick(random)];
        ASSERT_EQ(EmailReceipt::stripHTML(html), referenceStripHTML(html)) << html.toStdString();
    }
}

// Unclosed script and style openings, stray "<" and half tags, a megabyte of each: each pass
// moves only forward, so this takes a moment where a rescan from every "<" would take hours. The
// bound is generous on purpose: it only tells linear from quadratic.
TEST(EmailHTML, HostileHTMLIsStrippedInOnePass)
{
    const QStringList hostile = {
        u"<script"_s.repeated(150'000) + u"x"_s,
        u"<style>"_s.repeated(150'000) + u"x"_s,
        u"<script>"_s + u"</scrip"_s.repeated(150'000),
        u"<"_s.repeated(1'000'000) + u"x"_s,
        u"<br "_s.repeated(250'000) + u"x"_s,
        u"=?a?B?"_s.repeated(170'000),
    };
    QElapsedTimer timer;
    timer.start();
    for (const QString& html : hostile) {
        const QString text = EmailReceipt::stripHTML(html);
        EXPECT_TRUE(text.endsWith(u"x"_s) || text.endsWith(u"scrip"_s) || text.endsWith(u"B?"_s));
        EXPECT_LE(text.size(), html.size());
    }
    EXPECT_FALSE(EmailReceipt::decodeHeader(hostile.last()).isEmpty());
    EXPECT_LT(timer.elapsed(), kPatientMs);
}
