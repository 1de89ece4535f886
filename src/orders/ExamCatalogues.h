#pragma once
// The eleven exam catalogues of the hospital departments and the check-lists they fill: the four
// of the record window's "&Send Requests" tab and the list of each department's exam picker.
#include <QString>

class QListWidget;

enum class Catalogue : int {
    Laboratory,
    Xray,
    Ultra,
    Others,
    PT,
    CT,
    RTS,
    Audio,
    HS,
    Nuclear,
    Neuro,
    Count
};

struct CatalogueSource
{
    const char* procedure;   // called with no values
    const char* dept;        // the department part's two letters; none for the other departments
    bool commonOnly;         // only the active exams marked common are listed
};
const CatalogueSource& catalogueSource(Catalogue catalogue);

// Empties `list` and fills it with the catalogue's lines, unticked and sorted, without raising the
// list's click handling. A catalogue that cannot be read raises DbError with the list as far as
// it got.
void Fill_ExamList(QListWidget& list, Catalogue catalogue);
