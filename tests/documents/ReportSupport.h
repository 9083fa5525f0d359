#pragma once

#include "core/Money.h"
#include "support/TempDir.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>

class TxlsReportII;

// Helpers for the tests of the estimate report on the running program.

// Chapter n's switch and quantity as the main window shows them, posted.
void setChapter(int n, bool on, const QVariant& quantity);
// A field of the project record (P), the customer (PA) or the contractor (FA), posted.
void setProjectField(const QString& field, const QVariant& value);
void setCustomerName(const QString& name);
void setContractorName(const QString& name);

// A writer on the scratch program's "new.xls", after the calculation is
// brought up to date, with the chapters filled (and the keys, when asked).
std::unique_ptr<TxlsReportII> filledWriter(bool keys);

// The scratch desktop of the test program: no application for any type,
// a companion viewer in the program folder that writes its arguments into
// "lisdor.args" there, and a desktop opener that only notes what it got.
class FakeDesktop {
public:
    FakeDesktop();
    // What the viewer received (waits up to 10 s); empty when it never ran.
    QByteArray viewerArguments() const;
    void forgetViewer() const;
    // What the desktop's opener (xdg-open, found first on the PATH) was
    // given (waits up to timeoutMs); empty when it never ran.
    QByteArray openerArguments(int timeoutMs = 10000) const;
    void forgetOpener() const;
};

// Kopecks of a figure and of a cell's number.
qint64 kopecks(Money money);
qint64 kopecks(double value);
