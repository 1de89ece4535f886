#pragma once
#include "base/Forms.h"

#include <QDialog>

class MSHFlexGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The displayer: a search-as-you-type picker over a grid of patients. Show_Displayer sets it up,
// the caller sets Mode, puts the starting text in txtSearchStr (which searches), shows it modally
// and reads IDNum when it closes.
class frmDisplayOutPatient : public QDialog, public FormInstance<frmDisplayOutPatient>
{
    Q_OBJECT
public:
    frmDisplayOutPatient();
    ~frmDisplayOutPatient() override;

    QLabel* lblTitle;
    QLabel* lblSTitle;
    QLabel* imgTitle;
    QLineEdit* txtSearchStr;
    QPushButton* cmdSearch;
    QGroupBox* fraDispWinFrame;
    MSHFlexGrid* grdDispWindow;
    QLabel* lblTotalCap;
    QLabel* lblTotal;
    QCheckBox* chkAutoSearch;
    QLabel* lblHelpTip;
    QLabel* imgHelpTip;

    // The grid's columns that the displayer reads, whatever layout Show_Displayer gave it.
    struct DisplayCol
    {
        enum : int {
            Text = 0,    // written into the search box as the user moves over the rows
            IDNum = 1,   // the answer of a picked row
        };
    };

    // These outlive the window: the next use finds them as the last one left them.
    static void setMode(qint16 mode) { s_mode = mode; }
    static void setProc(bool proc) { s_proc = proc; }
    static QString IDNum() { return s_idNum; }
    static void setIDNum(const QString& id) { s_idNum = id; }

    void Data_Displayer();
    void WriteToBox();
    void HitSelect();
    void HighLight_DisplayRow(int row, bool highlight);
    void Highlight_SelectedRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Init_DisplayGrid();
    void txtSearchStr_Change();
    bool txtSearchStr_KeyDown(int keyCode);
    void chkAutoSearch_Click();
    void grdDispWindow_GotFocus();
    void grdDispWindow_SelChange();
    void grdDispWindow_KeyDown(int& keyCode);
    void pickCurrentRow();
    bool hasDataRows() const;

    static inline qint16 s_mode = 0;
    static inline bool s_proc = false;
    static inline QString s_idNum;
};

// Loads the displayer if needed and sets its captions, help line and grid layout. Widths and
// heights are comma-ended lists of twips ("3500,1000,1000,1000" sets columns 0 to 2).
void Show_Displayer(qint16 cols, qint16 rows, qint16 fixedCols, qint16 fixedRows, const QString& header,
                    const QString& helpLine, const QString& colWidths, const QString& rowHeights,
                    const QString& title);
