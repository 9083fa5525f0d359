#pragma once

#include "core/ProjectFiles.h"

class TMainForm;

// The project routines' view on the main window: its gauge, caption, chapter
// buttons and switches, file dialogs and the chapter routines that the frames
// handed it.
class MainFormProjectView final : public ProjectView {
public:
    explicit MainFormProjectView(TMainForm& form);

    void showProgress(int value) override;
    void setProgress(int value) override;
    void setProgressFormat(const QString& format) override;
    void hideProgress() override;
    void setCaption(const QString& caption) override;
    void showFirstChapter() override;
    QString chooseProjectToOpen(const QString& folder) override;
    QString chooseProjectToSave(const QString& proposed) override;
    std::optional<bool> chapterSwitch(int n) override;
    void loadChapterDefaults(int n) override;
    void writeChapterFactors(int n) override;

private:
    TMainForm& form_;
};
