/*
 * Saves the current format settings, switches the decimal separator for the guard's lifetime and
 * restores the saved settings on destruction. The program fixture then optionally opens the empty
 * project.
 */
#include "ProgramFixture.h"

#include <QByteArray>

DesktopDecimalSeparator::DesktopDecimalSeparator()
    : saved_(format::settings())
{
    format::setDecimalSeparator(separator());
}

DesktopDecimalSeparator::~DesktopDecimalSeparator()
{
    format::settings() = saved_;
}

QChar DesktopDecimalSeparator::separator()
{
    const QByteArray chosen = qgetenv("KERBO_TEST_DECIMAL_SEPARATOR");
    // Only a one-character value is used; an unset or longer variable falls back to a comma.
    return chosen.size() == 1 ? QChar(chosen.front()) : QChar(u',');
}

ProgramFixture::ProgramFixture(Project project)
{
    if (project == Project::Empty)
        openEmptyProject();
}
