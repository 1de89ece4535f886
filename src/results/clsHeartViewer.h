#pragma once
#include <QString>

// Shows a heart-station result: the request's entry in the heart station's log book says which
// kind of study it was (its form type, and for a treadmill exercise test its protocol), and so
// which result report to open. Both record windows share the program's one instance, HeartViewer
// (modGlobals.h); it keeps nothing between calls and only reads.
class clsHeartViewer
{
public:
    // Opens the result report of `requestNum` (the request number the heart-station list shows,
    // trimmed) with the request number as its one value, in a new report viewer window titled
    // after the study. A request without a log-book entry, or of a study that has no report,
    // shows nothing and says nothing. A failing read raises DbError for the caller to report; a
    // report file that cannot be opened is reported in a box and no viewer opens.
    void ViewHeartResult(const QString& requestNum);

    // The program's instance (HeartViewer), made at its first use; the main window releases it
    // when it closes.
    static clsHeartViewer& Shared();
};
