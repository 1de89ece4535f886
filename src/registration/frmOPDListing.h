#pragma once
#include <QDialog>
#include <vector>

class MSHFlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Search Engine": today's charge registrations, to load one into the registration window. A pick
// leaves the registration pick (CurrentHospNum, RegIDNum) and the out-patient type; Close leaves
// the pick as the caller emptied it.
class frmOPDListing : public QDialog
{
    Q_OBJECT

public:
    explicit frmOPDListing(QWidget* owner = nullptr);

    // The grid's columns that a pick reads.
    struct ListingCol
    {
        enum : int { HospNum = 1, AdmissionNum = 2 };
    };

    std::vector<QLabel*> lblList;   // the title and its grey shadow
    QComboBox* cboSearchBy = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdSearch = nullptr;  // the search bar has no action
    MSHFlexGrid* mshflexList = nullptr;
    QPushButton* cmdDisplay = nullptr;
    QPushButton* cmdClose = nullptr;

    // Lists today's charge registrations; raises DbError.
    void Form_Load();
    void cmdDisplay_Click();
    void cmdClose_Click();
};
