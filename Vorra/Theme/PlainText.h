#pragma once

#include <QString>

// Text from the books shown in a button, menu item or check box: "&" marks a keyboard mnemonic
// there, so each one is doubled to show as typed ("Software & subscriptions").
inline QString escapeMnemonic(QString text)
{
    return text.replace(u'&', QLatin1String("&&"));
}

// A button text as it shows: "&&" is one "&", and a single "&" marking a mnemonic is dropped.
inline QString withoutMnemonics(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown.append(text[i]);
    }
    return shown;
}
