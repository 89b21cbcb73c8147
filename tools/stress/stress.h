#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace tavlora::stress {

// One line of a client's journal: what the client did and what the user saw.
// status: OK (the window said it was saved), FAIL (it said it was not),
// UNSURE (the connection broke while saving: the window says to check), MSG (a
// message box the user saw; text is its main line).
struct JournalEntry {
    int client = 0;
    QString op;
    QString status;
    QString key;
    QString text;
};

QString JournalLine(const JournalEntry& e);
JournalEntry ParseJournalLine(int client, const QString& line);

// A message whose main line shows the server's own words to the user.
bool IsRawDatabaseText(const QString& text);

// Counts of every fault class, over the database and the journals.
struct Findings {
    int done = 0;
    int failed = 0;
    int unsure = 0;
    int duplicateMovementIds = 0;
    int counterMismatch = 0;
    int generatedNumberFaults = 0;  // repeated or missing generated numbers
    int typedNumberRepeats = 0;
    int invoiceSumMismatch = 0;
    int foreignLines = 0;      // lines of another user than the invoice's saver
    int leftPendingLines = 0;  // pending lines of a finished client
    int orphanLines = 0;       // lines attached to a missing invoice
    int duplicateNames = 0;
    int lostSaves = 0;     // reported done, not in the database
    int phantomSaves = 0;  // reported failed, in the database
    int rawErrors = 0;     // raw database text shown to a user
    int notRecovered = 0;  // a finished client whose last save failed
    QStringList details;

    int Faults() const {
        return duplicateMovementIds + counterMismatch + generatedNumberFaults + typedNumberRepeats +
               invoiceSumMismatch + foreignLines + leftPendingLines + orphanLines + duplicateNames +
               lostSaves + phantomSaves + rawErrors + notRecovered;
    }
    QString FigureLine(const QString& scenario, int clients, int saves, double seconds) const;
};

// Checks the account's books on the administrator connection `connection`
// against the journals. `finishedUsers` are the users whose clients ended
// normally (their pending lines must be gone).
Findings Check(const QString& connection, qint64 account, const QVector<JournalEntry>& journal,
               const QList<qint64>& finishedUsers);

// A client: signs in as `mail` and saves through the windows `saves` times.
int RunClient(const QStringList& args);

}  // namespace tavlora::stress
