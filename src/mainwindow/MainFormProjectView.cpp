/*
 * Each ProjectView call is forwarded to the main window, so the project routines never touch its
 * widgets directly; form_ must outlive this view.
 */
#include "mainwindow/MainFormProjectView.h"

#include "mainwindow/TMainForm.h"
#include "platform/widgets/DBCheckBox.h"

#include <QProgressBar>
#include <QPushButton>

MainFormProjectView::MainFormProjectView(TMainForm& form)
    : form_(form)
{
}

void MainFormProjectView::showProgress(int value)
{
    form_.ReportProgress->setValue(value);
    form_.ReportProgress->setVisible(true);
}

void MainFormProjectView::setProgress(int value)
{
    form_.ReportProgress->setValue(value);
}

void MainFormProjectView::setProgressFormat(const QString& format)
{
    form_.ReportProgress->setFormat(format);
}

void MainFormProjectView::hideProgress()
{
    form_.ReportProgress->setVisible(false);
    // The value is reset after hiding, so the next showProgress starts from whatever it is given
    // rather than the last run's value.
    form_.ReportProgress->setValue(0);
}

void MainFormProjectView::setCaption(const QString& caption)
{
    form_.setWindowTitle(caption);
}

void MainFormProjectView::showFirstChapter()
{
    form_.Tab[0]->setChecked(true);
    // Checking the first chapter button does not run its handler here, so Tab1Click(1) is called
    // to show chapter 1.
    form_.Tab1Click(1);
}

QString MainFormProjectView::chooseProjectToOpen(const QString& folder)
{
    return form_.ChooseProjectToOpen(folder);
}

QString MainFormProjectView::chooseProjectToSave(const QString& proposed)
{
    return form_.ChooseProjectToSave(proposed);
}

std::optional<bool> MainFormProjectView::chapterSwitch(int n)
{
    // n counts from 1, so chapter 1 reads ACheck[0]; at() throws std::out_of_range for an n
    // outside the array. A value is returned in every case, never an empty optional.
    return form_.ACheck.at(static_cast<std::size_t>(n - 1))->isChecked();
}

void MainFormProjectView::loadChapterDefaults(int n)
{
    // These routines stay empty until RegisterChapterFrame hands them over, so calls made before
    // the frames exist do nothing.
    if (form_.LoadChapterDefaults)
        form_.LoadChapterDefaults(n);
}

void MainFormProjectView::writeChapterFactors(int n)
{
    if (form_.WriteChapterFactors)
        form_.WriteChapterFactors(n);
}
