#pragma once

#include <QString>
#include <QWidget>

// What the main window needs of every editor tab beside the entry point that
// opens a file: whether it holds edits no save has written, a signal when
// that flips, what it has to say about the file it shows, and which file
// that is when the tab itself changed it.
class EditorTab : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    bool isModified() const { return modified; }
    // A line for the status bar while the tab is shown, e.g. how many entries
    // of the file are kept as written; empty when there is nothing to say.
    const QString& noticeText() const { return shownNotice; }

signals:
    void modifiedChanged(bool modified);
    void notice(const QString& text);
    // The tab now holds the file at path in place of the one it was handed,
    // as after a Save As that reopens the copy.
    void heldFileChanged(const QString& path);
    // A Save As wrote a copy at path and the tab goes on holding its own
    // file; the copy may belong in a list.
    void copySaved(const QString& path);

protected:
    // Each tab calls this from the one place its modified state changes;
    // the signal reports flips only.
    void setModifiedFlag(bool value);
    void setNotice(const QString& text);

private:
    bool modified = false;
    QString shownNotice;
};
