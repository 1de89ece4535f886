#pragma once
// What the two registration windows (charge and cash patients) share: the layout of their entries,
// the clearing of the entries, the four code look-ups, the age from the birth date, the check of
// the entries a save needs, and revoke and recall of a registration. Each window derives from this
// and adds its loading and its save.
#include <QDialog>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

class DatePicker;
class clsPatientFinder;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class RegistrationWindow : public QDialog
{
    Q_OBJECT

public:
    // --- the entries, by frame ----------------------------------------------------------------------
    std::vector<QLineEdit*> txtName;          // 0 last, 1 first, 2 middle name
    std::vector<QRadioButton*> optSex;        // 0 "Male", 1 "Female"
    DatePicker* mskBirthDate = nullptr;       // "MM/dd/yyyy", blank "  /  /    "
    std::vector<QLineEdit*> txtBirth;         // 1 the age (there is no element 0)
    std::vector<QLineEdit*> txtHospital;      // 0 hospital, 2 admission, 3 hemo number (no element 1)
    std::vector<DatePicker*> dtpDateRegister;  // 0 the date, 1 the time registered
    std::vector<QRadioButton*> optType;       // 0 "Old", 1 "New"
    QLineEdit* txtBirthPlace = nullptr;
    QLineEdit* txtStreet = nullptr;
    QLineEdit* txtBarangay = nullptr;
    QLineEdit* txtTown = nullptr;
    QLabel* lblTown = nullptr;
    QLineEdit* txtNationality = nullptr;
    QLabel* lblNationality = nullptr;
    QLineEdit* txtCivil = nullptr;
    QLabel* lblCivil = nullptr;
    std::vector<QRadioButton*> optAccountType;  // 0 "Company", 1 "Personal"
    QLineEdit* txtAccount = nullptr;
    QLabel* lblAccount = nullptr;
    QLineEdit* txtIDMember = nullptr;
    QGroupBox* fraChief = nullptr;
    QPlainTextEdit* txtChief = nullptr;
    QFrame* pctClass = nullptr;
    std::vector<QRadioButton*> optClass;      // 0 "Pay Patient", 1 "Service Patient"
    QLabel* lblMsg = nullptr;
    QPushButton* cmdMaster = nullptr;      // the cash window's "Master File List"; the charge window has none
    QPushButton* cmdRegistered = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdIgnore = nullptr;
    QPushButton* cmdOptions = nullptr;

    // --- shared procedures --------------------------------------------------------------------------
    // Empties the entries for a new registration, dated by the server's clock as read now. Raises
    // DbError when the clock cannot be read, the entries left as they were.
    void Clear_Entries();
    // True when the entries a save needs are filled and the birth date, when given, is not after the
    // server's day; else the refusal has been shown and the focus put on the box to mend. Raises
    // DbError when the clock cannot be read.
    bool Check_Entries();
    void Revoke_Patient();
    void Recall_Patient();
    // Ignore Entries and Exit: neither leaves a saved registration behind.
    void cmdIgnore_Click();
    void cmdOptions_Click();

    // The numbers a save draws when their boxes are empty.
    static QString New_HemoIDNum();
    static QString New_HemoNum();

    // Enter in a code box: the look-up of its kind; after a pick the focus moves on.
    void txtCode_Enter(QLineEdit* box);
    // Enter in the birth-date box: the age by the calendar on the server's day.
    void mskBirthDate_Enter();

    // The window closed itself (a save, Exit, a failed revoke or recall).
    bool Unloaded() const { return m_unloaded; }

protected:
    // The captions of the pick buttons left of Save; the cash window has "Master File List" first.
    struct PickButtons
    {
        QString registered;
        QString search;
        bool masterFileList = false;
    };
    RegistrationWindow(const QString& objectName, const QString& caption, const PickButtons& picks, QWidget* owner);

    // The status letter this window registers ("H" charge, "C" cash) and recalls with.
    virtual QString statusLetter() const = 0;
    // The charge window also needs the company's account when "Company" is chosen.
    virtual bool checksAccount() const = 0;
    // The cash window refuses a patient registered with another status and takes the complaints
    // only from a registration it may edit.
    virtual bool refusesOtherStatus() const { return false; }

    static clsPatientFinder& patientIndex();
    // A field of a statement's first row, empty text when it returns none.
    static QString firstRowText(const QString& sql, const QVariantList& values, const QString& field);
    // The admission of the patient's open confinement (the latest), empty when none is open.
    static QString openConfinementOf(const QString& hospNum);
    // A load's first step: no number of a patient shown before survives into a new pick.
    void forgetShownNumbers();
    // A load's last step: the picked patient's own classification (a registration answered Edit
    // Record: its stored class and New/Old), then the focus on the birth place.
    void showPickedClassification();
    // "Personal" with the account number and the label's text.
    void showPersonalAccount(const QString& accountNumber, const QString& label = {});
    // The registration-row step of a load: false when the load ends there.
    bool loadRegistrationRow();
    // Fills the identity from the master file's patient, the age from the birth date or from the
    // master file's age.
    void fillFromMaster(bool ageFromBirthDate);
    // A company account: the account entries enabled and filled, the identity locked.
    void showCompanyAccount(const QString& accountNumber, const QString& company);
    // The registration's date and time as the nurse set them in the two pickers, month first: the
    // one time every row of the registration is written with.
    QString registeredAt() const;
    // The registration row of the numbers in the boxes, with this window's status letter.
    void writeRegistrationRow();
    // An in-patient has no classification to choose: the chief complaints take the strip's place.
    void layOutForPatientType();
    // The three numbers of a saved registration, in a box.
    void showSavedNumbers();
    // Save: the window's rows and the numbers they draw, in one transaction. A failure anywhere,
    // the commit included, leaves nothing behind: the boxes of `drawnNumbers` show again what they
    // showed before (a number drawn in the rolled-back transaction is void), the error's
    // description is shown and the window stays open with the entries. A committed save shows its
    // numbers, marks the patient registered and closes the window.
    void commitSave(const std::function<void()>& save, const std::vector<QLineEdit*>& drawnNumbers);

    // The birth date shown, or an invalid date when the box is blank.
    QDate birthDate() const;
    bool birthDateBlank() const;
    // The age in whole years by the calendar on the server's day, or empty text for no birth date
    // or one after that day.
    QString ageFromBirthDate();
    // The server's day as its clock reads it now. The date picker may then take that day, which it
    // could not when the entries were cleared before midnight; what it holds stays the nurse's.
    // Raises DbError.
    QDate serverToday();
    // The opening's clearing of the entries, each default the server's clock gives now; false (the
    // failure shown and the window closed) when the clock cannot be read.
    bool openEmpty();
    // Selects "Pay Patient" for "P", "Service Patient" for "S"; anything else clears both.
    void showClassification(const QString& letter);
    // Locks the name, age and number boxes and the sex options, as for a company account.
    void lockIdentity();
    // Closes the window from inside one of its handlers or its load.
    void unloadWindow(int result = QDialog::Rejected);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout(const PickButtons& picks);
    // The date and time pickers on that moment, the date picker reaching it.
    void showRegisteredAt(const QDateTime& at);
    bool m_unloaded = false;
    // The registration answered Edit Record, as the file holds it: what the window shows of it
    // beside what the load reads of the patient, so that a save stores it back unchanged unless
    // the clerk changes it.
    struct EditedRegistration
    {
        QString typeOfPatient;
        QString classification;
        // The pickers show its stored moment.
        bool showsItsMoment = false;
    };
    std::optional<EditedRegistration> m_edited;
};

// Clears a group of option buttons, none left selected.
void clearOptions(const std::vector<QRadioButton*>& options);
