#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The caption-less start-up window with its progress bar, shown while the
// program creates its windows and sets up its environment.
class TPreloadForm : public QWidget {
    Q_OBJECT
public:
    explicit TPreloadForm(QWidget* parent = nullptr);

    // Sets the bar and paints at once: the event loop is not running yet.
    void setProgress(int value);
    int progress() const;

    QLabel* Image1 = nullptr;
    QProgressBar* PreloadProgress = nullptr;
    QLabel* ProgressLabel = nullptr;
};
