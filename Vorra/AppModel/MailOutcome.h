#pragma once

#include <QString>

// What became of a mail given to the mail program: taken, or not, with the reason in the user's
// words ("no mail program is set up"); the reason may be empty when there is none to give.
struct MailOutcome {
    bool handedOver = false;
    QString reason;

    static MailOutcome taken() { return { true, {} }; }
    static MailOutcome notTaken(const QString& reason = {}) { return { false, reason }; }

    bool operator==(const MailOutcome&) const = default;
};
