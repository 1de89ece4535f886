#pragma once
#include "platform/server/Recordset.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class MSHFlexGrid;

// The components' picking dialog (the patient index's patients and admissions, the code look-up's
// codes): the records that matched a search, one per row, the first field the record's key.
// Typing in the search box narrows the list (when the search takes text); a double-click, Enter or
// OK picks the current row.
class frmPatientIndexPick : public QDialog
{
    Q_OBJECT
public:
    using Loader = std::function<Recordset(const QString& searchText)>;
    frmPatientIndexPick(const QString& caption, Loader loader, bool searchable, QWidget* owner = nullptr,
                        const QString& searchCaption = QStringLiteral("&Last Name"));

    QLabel* lblSearch;
    QLineEdit* txtSearch;
    MSHFlexGrid* mshflexList;
    QLabel* lblCount;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The columns: the record's fields in the loader's order.
    struct ListCol
    {
        enum : int {
            Key = 0,
            Name = 1,
        };
    };

    // The key of the row picked, empty until one is.
    QString PickedKey() const { return m_picked; }
    void Load_List();

private:
    void cmdOK_Click();
    Loader m_loader;
    QString m_picked;
};
