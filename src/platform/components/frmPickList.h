#pragma once
#include "platform/server/Recordset.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class MSHFlexGrid;

// The components' picking dialog (the patient index's patients, the ICD-10 codes): the records that
// matched a search, one per row, the first field the record's key. Typing in the search box narrows
// the list (when the search takes text); the arrow and page keys there move in the list; a
// double-click, Enter or OK picks the current row.
class frmPickList : public QDialog
{
    Q_OBJECT
public:
    using Loader = std::function<Recordset(const QString& searchText)>;

    // What differs between the components' lists.
    struct Look
    {
        QString objectName = QStringLiteral("frmPatientIndexPick");
        QString searchCaption = QStringLiteral("&Last Name");
        // The header's captions and each column's width in twips; empty: the fields' names, the
        // second column (the name) wide and the others alike.
        QString format;
        std::vector<int> widths;
    };

    frmPickList(const QString& caption, Loader loader, bool searchable, QWidget* owner = nullptr);
    frmPickList(const QString& caption, Loader loader, bool searchable, const Look& look, QWidget* owner = nullptr);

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();
    Loader m_loader;
    Look m_look;
    QString m_picked;
};
