#pragma once
#include "common/RecordArea.h"

class ClinicalRecordWindow;
class DatePicker;
class MSHFlexGrid;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The columns of the past-notes list: a blank fixed column, then the columns of the notes list,
// the first of them the note's time stamp as the server's long text.
struct NotesCol
{
    enum : int { Blank, DateTime, Shift, Notes };
};

// Tab 4 "&Medical Progress Notes": the nurses' notes of the admission, one written at a time under
// its shift and stamped with the server's time; the list reloads each time the tab is selected and
// a click in it reads one note back whole.
class ProgressNotesArea : public RecordArea
{
    Q_OBJECT

public:
    explicit ProgressNotesArea(ClinicalRecordWindow& window);

    // Pages: 0 "Notes Entry", 1 "Past Notes".
    QTabWidget* SSNotebookNotes = nullptr;
    DatePicker* txtDateNotes = nullptr;
    QComboBox* cboShift = nullptr;
    QPlainTextEdit* txtNotesEntry = nullptr;
    MSHFlexGrid* mshflexPrevNotes = nullptr;
    QLineEdit* txtPrevDate = nullptr;
    QLineEdit* txtPrevShift = nullptr;
    QPlainTextEdit* txtPrevNotes = nullptr;
    QPushButton* cmdSaveNotes = nullptr;
    QPushButton* cmdNotesExit = nullptr;

    void Load_NurseNotes();
    void cmdSaveNotes_Click();
    void mshflexPrevNotes_Click();

protected:
    void build() override;
    void Load() override { Load_NurseNotes(); }

private:
    // Where the keyboard goes when a save takes Save away: never on to Exit beside it.
    QWidget* keyboardAfterSave() const;
    // The admission's notes listed afresh.
    void listNotes();
};
