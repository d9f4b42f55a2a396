#pragma once

// The report window of a main frame: created hidden with it, shown only for a
// print preview. It chooses its report view by the model word once, when it
// is created.

#include <QMainWindow>

class CPrintFrame : public QMainWindow {
public:
    CPrintFrame();

    // The report view's class for a model word (compared without regard to case).
    static QString ViewClassFor(const QString& project);
    const QString& GetViewClass() const { return m_strViewClass; }

    // Starts the print preview of the view; 0 when there is none to show.
    int OnFilePrintPreview();

private:
    QString m_strViewClass;
};
