#pragma once

#include <QString>
#include <QStringList>

// The card captions file "infostr.ini" in the bases folder: the captions of
// the customer card's extra lines (section "TabMore", keys Edit0 to Edit9)
// and of the contractor card's forty lines (section "Tab25", Edit1 to
// Edit40). A caption is both a line's label and the name of its template
// key. Nothing is cached: every read opens the file anew.
namespace cardcaptions {

inline const QString kCustomerSection = QStringLiteral("TabMore");
inline const QString kContractorSection = QStringLiteral("Tab25");

QString fileName();
QString key(int line);

// The caption of one line, or the default when the key is missing.
QString read(const QString& section, int line, const QString& defaultValue);
// Writes captions[0] to line first, captions[1] to first + 1, ... Every
// write replaces the file whole. Throws ini::WriteError.
void write(const QString& section, int first, const QStringList& captions);

} // namespace cardcaptions
