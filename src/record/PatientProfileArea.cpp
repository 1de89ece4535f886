/*
 * Shows and edits one admission's nursing profile together with the patient's allergies, as text
 * boxes and groups of check boxes. Loading reads the database into a Profile, which fills the
 * boxes and is remembered in m_shown as the state the user saw. Saving gathers the boxes into
 * another Profile, turns it into a list of named fields, and lets storeOverShown set it against
 * m_shown and a fresh read before the merged result is written. Ticked boxes travel as short codes
 * in a fixed number of slots. Text boxes, columns and fields are matched by position, so their
 * orders must agree.
 */
#include "record/PatientProfileArea.h"

#include "common/EntryKeys.h"
#include "platform/components/clsPatientFinder.h"
#include "platform/components/clsSignedOn.h"
#include "record/ClinicalRecordWindow.h"
#include "shared/Database.h"
#include "shared/modGlobals.h"

#include <QCheckBox>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>

namespace {

const QString kSaveAllergy = QStringLiteral("STATION..Nurse_SaveAllergy");
const QString kSaveProfile = QStringLiteral("STATION..Nurse_SaveProfile");
// A cash patient the master file does not hold keeps her allergies on the unit's own record of her.
const QString kCashAllergiesSql = QStringLiteral(R"sql(
SELECT Allergy1, Allergy2, Allergy3, Allergy4, Allergy5 FROM HEMODIALYSIS..tbHemoCashPatient WHERE HospNum = ?)sql");
// The profile belongs to one admission, so it needs both numbers, while allergies are looked up by
// hospital number alone. The columns are read by name, so each name in kProfileColumns must also
// be selected here.
const QString kProfileSql = QStringLiteral(R"sql(
SELECT PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, PSH1, PSH2, PSH3, briefhistory, PEskin, PEheadneck, PEthorax,
       PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal, PEneurological
FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?)sql");

struct Allergy
{
    const char* caption;
    const char* code;
};
// A row's position is the index of its check box, and its code is what gets stored. Rows may move
// without changing the meaning of saved records, but a changed code leaves the slots already
// holding the old one without a box to tick.
const Allergy kAllergies[] = {{"Fish (tuna)", "F1"},   {"Eggs", "F2"},          {"Shrimps", "F3"},
                              {"Crabs", "F4"},         {"Chicken", "F5"},       {"Salted Fish", "F6"},
                              {"Anchovy Sauce", "F7"}, {"Penicillin", "M1"},    {"Aspirin", "M2"},
                              {"Urobison (IVP)", "M3"}, {"Pollens", "O1"},      {"House Dust", "O2"}};

// The stored code comes from the position in this list: Asthma has index 11 and is stored as "12".
// Inserting, removing or reordering captions would change what existing records say, so new ones
// belong at the end. The family and personal lists below follow the same rule.
const QStringList kPastHistory = {"Measles",   "Whooping Cough", "Mumps",         "Chicken Pox", "Tonsilitis",
                                  "Scarlet Fever", "Diptheria",  "Rhuematic Fever", "Typhoid Fever", "Malaria",
                                  "Pleurisy",  "Asthma",         "Influenza",     "Arthritis",   "Amoebiasis",
                                  "HIV",       "Gonorrhea",      "Syphilis"};
const QStringList kFamilyHistory = {"Cancer",   "Tuberculosis", "Kidney Disease", "Heart Disease",
                                    "Diabetes", "Henophilia",   "Arthritis",      "Nervous"};
const QStringList kPersonalHistory = {"Smoking", "Alcohol Intake", "Use/Abuse of Prohibited Drugs"};

// The stored column of each profile box, in the order of the box list, and what a box telling of
// another workstation's save calls it.
const std::pair<const char*, const char*> kProfileColumns[] = {
    {"briefhistory", "brief history"}, {"PEskin", "skin"},         {"PEheadneck", "head and neck"},
    {"PEthorax", "thorax"},            {"PEabdomen", "abdomen"},   {"PEextremeties", "extremities"},
    {"PElympnodes", "lymph nodes"},    {"PEgenitalia", "genitalia"}, {"PErectal", "rectal"},
    {"PEneurological", "neurological"}};

// A history box's code is its index plus one.
QString historyCode(int index) { return QString::number(index + 1); }

// Puts each ticked box of a group, lowest index first, into the next slot.
template <size_t N>
void fillSlots(std::array<QString, N>& codes, const std::vector<QCheckBox*>& group,
               const std::function<QString(int)>& codeOf)
{
    // Emptying the slots first removes codes of boxes no longer ticked. With boxes 1 and 11 of the
    // past history ticked, the four slots become "2", "12", "" and "". Ticks beyond N are dropped,
    // which is why the groups with more boxes than slots have a tick limit.
    codes.fill(QString());
    size_t next = 0;
    for (size_t i = 0; i < group.size() && next < N; ++i)
        if (group[i]->isChecked())
            codes[next++] = codeOf(int(i));
}

// Ticks the box whose code a slot holds exactly; any other text ticks nothing.
template <size_t N>
void tickSlots(const std::array<QString, N>& codes, const std::vector<QCheckBox*>& group,
               const std::function<QString(int)>& codeOf)
{
    // This only ticks and never unticks, so the caller clears the group first. An empty slot
    // matches nothing because no code is empty. Each box newly ticked fires its toggled signal,
    // and with it the limit check where the group has one.
    for (const QString& slot : codes)
        for (size_t i = 0; i < group.size(); ++i)
            if (slot == codeOf(int(i)))
                group[i]->setChecked(true);
}

// The index is not checked; it must come from a group or caption list built from kAllergies.
QString allergyCode(int index) { return QString::fromLatin1(kAllergies[index].code); }

// A group of boxes as a save compares it: the codes of the boxes its slots tick, each once, in box
// order, as a save would store them again; said by the boxes' captions.
template <size_t N>
ShownRecord::Field groupField(const char* name, const std::array<QString, N>& codes, const QStringList& captions,
                              const std::function<QString(int)>& codeOf)
{
    // Walking the captions rather than the slots gives one fixed form: slots "12", "2", "2" and
    // slots "2", "12" both become "2,12". The order in which codes were stored, gaps and
    // duplicates therefore do not count as a change. A code that has no box is left out.
    QStringList ticked, said;
    for (int i = 0; i < captions.size(); ++i)
        if (std::find(codes.begin(), codes.end(), codeOf(i)) != codes.end()) {
            ticked << codeOf(i);
            said << captions[i];
        }
    return {QString::fromLatin1(name), ticked.join(u','), said.join(QStringLiteral(", "))};
}

// The slots of a group's field, in its order.
template <size_t N>
std::array<QString, N> slotsOf(const ShownRecord::Field& field)
{
    // The reverse of groupField: "2,12" fills the first two slots and leaves the rest empty. An
    // empty text gives no codes at all, and codes beyond N are dropped.
    std::array<QString, N> codes;
    const QStringList ticked = field.text.split(u',', Qt::SkipEmptyParts);
    for (size_t i = 0; i < N && i < size_t(ticked.size()); ++i)
        codes[i] = ticked[qsizetype(i)];
    return codes;
}

// Built in table order, so that a caption's index here is also the index allergyCode expects.
QStringList allergyCaptions()
{
    QStringList captions;
    for (const Allergy& a : kAllergies)
        captions << QString::fromLatin1(a.caption);
    return captions;
}

} // namespace

PatientProfileArea::PatientProfileArea(ClinicalRecordWindow& window)
    : RecordArea(window, QStringLiteral("Patient Profile"), Selection::LoadsNothing, Building::OnFirstUse)
{
}

void PatientProfileArea::setAdmissionText(AdmissionText which, const QString& text)
{
    // The text is kept whether or not the box exists, because build copies all four kept texts
    // into the boxes when it creates them.
    m_admission[size_t(which)] = text;
    if (QPlainTextEdit* box = admissionBox(which))
        box->setPlainText(text);
}

QPlainTextEdit* PatientProfileArea::admissionBox(AdmissionText which) const
{
    switch (which) {
    case AdmissionText::Diagnosis: return txtADMDiagnosis;
    case AdmissionText::ChiefComplaints: return txtChiefComplaints;
    case AdmissionText::MannerOfAdmission: return txtMannerOfAdmission;
    case AdmissionText::Impression: return txtImpression;
    }
    return nullptr;
}

void PatientProfileArea::build()
{
    // The cast holds because the constructor accepts only a ClinicalRecordWindow and passes that
    // same window to the base. The full type is needed to connect Exit to exitIfPatientShown.
    auto& record = static_cast<ClinicalRecordWindow&>(window());
    ControlBuilder b = controls();
    // The first member is the address of one of this class's box pointers, so the loops below can
    // create a control and store it in its member in one pass.
    struct Box
    {
        QPlainTextEdit** box;
        const char* name;
        const char* label;
    };
    const Box admission[] = {{&txtADMDiagnosis, "txtADMDiagnosis", "Adm. Diagnosis:"},
                             {&txtChiefComplaints, "txtChiefComplaints", "Chief Complaints:"},
                             {&txtMannerOfAdmission, "txtMannerOfAdmission", "Manner of ADM:"},
                             {&txtBriefHistory, "txtBriefHistory", "Brief History:"},
                             {&txtImpression, "txtImpression", "Impression:"}};
    ControlBuilder frame = b.on(b.frame(QString(), 120, 60, 14880, 1200));
    for (int i = 0; i < 5; ++i) {
        frame.label(QString(), QString::fromLatin1(admission[i].label), 60 + i * 2960, 30, 2900, 240);
        QPlainTextEdit* box = frame.memo(QString::fromLatin1(admission[i].name), 60 + i * 2960, 270, 2900, 870);
        // All five start read-only. Of these, only the brief history is among profileBoxes, so it
        // is the only one setEditMode ever opens; the other four stay display only.
        box->setReadOnly(true);
        *admission[i].box = box;
    }
    txtBriefHistory->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // What the header load wrote before the boxes were placed.
    for (AdmissionText which : {AdmissionText::Diagnosis, AdmissionText::ChiefComplaints,
                                AdmissionText::MannerOfAdmission, AdmissionText::Impression})
        admissionBox(which)->setPlainText(m_admission[size_t(which)]);

    b.label(QString(), QStringLiteral("Physical Examinations:"), 120, 1290, 3000, 240)->setFont(formFont(9, true));
    const Box examination[] = {{&txtSkin, "txtSkin", "Skin:"},
                               {&txtHeadNeck, "txtHeadNeck", "Head/Neck:"},
                               {&txtThorax, "txtThorax", "Thorax:"},
                               {&txtAbdomen, "txtAbdomen", "Abdomen:"},
                               {&txtExtremeties, "txtExtremeties", "Extremeties:"},
                               {&txtLympNodes, "txtLympNodes", "Lymp Nodes:"},
                               {&txtGenitalia, "txtGenitalia", "Genitalia:"},
                               {&txtRectal, "txtRectal", "Rectal:"},
                               {&txtNeurological, "txtNeurological", "Neurological:"}};
    // Nine boxes in three columns, filled row by row: index 7 falls in column 1 of row 2, at left
    // 5080 and top 2550.
    for (int i = 0; i < 9; ++i) {
        const int left = 120 + (i % 3) * 4960;
        const int top = 1530 + (i / 3) * 510;
        b.label(QString(), QString::fromLatin1(examination[i].label), left, top + 60, 1100, 240);
        QPlainTextEdit* box = b.memo(QString::fromLatin1(examination[i].name), left + 1140, top, 3760, 480);
        // The first six take long findings; genitalia, rectal and neurological are short.
        if (i < 6)
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        *examination[i].box = box;
    }

    auto group = [&](const QString& caption, const QString& name, const QStringList& captions, int left, int top,
                     int width, int height, int columns) {
        QFrame* box = b.frame(QString(), left, top, width, height);
        ControlBuilder inside = b.on(box);
        inside.label(QString(), caption, 60, 30, width - 120, 240)->setFont(formFont(9, true));
        // The division rounds up so that a last, partly filled column still has room: 8 captions
        // in 3 columns give 3 rows. Boxes run down each column first, so with 18 captions in 3
        // columns, 6 rows each, index 7 is the second box of the second column.
        const int rows = int((captions.size() + columns - 1) / columns);
        const int columnWidth = (width - 120) / columns;
        std::vector<QCheckBox*> checks;
        for (int i = 0; i < captions.size(); ++i)
            checks.push_back(inside.checkBox(ControlBuilder::arrayName(name, i), captions[i],
                                             60 + (i / rows) * columnWidth, 300 + (i % rows) * 270, columnWidth - 30,
                                             255));
        return checks;
    };
    chkPH = group(QStringLiteral("Past History:"), QStringLiteral("chkPH"), kPastHistory, 120, 3090, 8400, 1980, 3);
    chkAllergy = group(QStringLiteral("Allergies:"), QStringLiteral("chkAllergy"), allergyCaptions(), 8640, 3090, 6360,
                       1980, 2);
    // Three boxes share three slots, so this group needs no tick limit.
    chkPSH = group(QStringLiteral("Personal and Social History:"), QStringLiteral("chkPSH"), kPersonalHistory, 120,
                   5130, 3600, 1140, 1);
    chkFH = group(QStringLiteral("Family History:"), QStringLiteral("chkFH"), kFamilyHistory, 3840, 5130, 6600, 1140, 3);

    cmdUpdate = b.button(QStringLiteral("cmdUpdate"), QStringLiteral("&Edit"), 10800, 5490, 975, 375);
    cmdSaveprofile = b.button(QStringLiteral("cmdSaveprofile"), QStringLiteral("&Save"), 11835, 5490, 975, 375);
    cmdProfileRefresh = b.button(QStringLiteral("cmdProfileRefresh"), QStringLiteral("Refresh"), 12870, 5490, 975, 375);
    cmdEXitProfile = b.button(QStringLiteral("cmdEXitProfile"), QStringLiteral("Exit"), 13905, 5490, 975, 375);

    connect(cmdProfileRefresh, &QPushButton::clicked, this, [this] { runLoad(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdSaveprofile, &QPushButton::clicked, this, [this] { cmdSaveprofile_Click(); });
    connect(cmdEXitProfile, &QPushButton::clicked, &record, &ClinicalRecordWindow::exitIfPatientShown);
    // The limits hold however a box changes: the user's tick, or the load's.
    for (size_t i = 0; i < chkAllergy.size(); ++i)
        connect(chkAllergy[i], &QCheckBox::toggled, this,
                [this, i] { tickLimit(chkAllergy, int(i), 5, QStringLiteral("Choose only Five")); });
    // The limits equal the slot counts in CodeSlots: five for allergies, four each for past and
    // family history. Raising one without widening its slots would let fillSlots silently lose the
    // ticks with the highest indexes.
    for (size_t i = 0; i < chkPH.size(); ++i)
        connect(chkPH[i], &QCheckBox::toggled, this,
                [this, i] { tickLimit(chkPH, int(i), 4, QStringLiteral("Choose only Four")); });
    for (size_t i = 0; i < chkFH.size(); ++i)
        connect(chkFH[i], &QCheckBox::toggled, this,
                [this, i] { tickLimit(chkFH, int(i), 4, QStringLiteral("Choose only Four")); });

    // Enter in the lymph-nodes box moves on; the other boxes take it as a new line.
    new EntryKeys({txtLympNodes}, [this](int, int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            EntryKeys::sendTab(txtLympNodes);
        }
    }, this);

    // This comes last because it uses the profile boxes and both the Edit and Save buttons, which
    // must exist by now.
    setEditMode(false);
}

std::vector<QPlainTextEdit*> PatientProfileArea::profileBoxes() const
{
    // Load_PatientProfile and cmdSaveprofile_Click pair these boxes with kProfileColumns by index
    // alone. A box added or moved here needs the same change in that table, or its text lands in
    // another column; storeProfile sends the texts in this order too.
    return {txtBriefHistory, txtSkin,         txtHeadNeck, txtThorax, txtAbdomen,
            txtExtremeties,  txtLympNodes,    txtGenitalia, txtRectal, txtNeurological};
}

void PatientProfileArea::setEditMode(bool editing)
{
    for (QPlainTextEdit* box : profileBoxes())
        box->setReadOnly(!editing);
    // A saved profile leaves the keyboard on Edit, not on to Refresh and Exit beside Save.
    if (editing)
        cmdSaveprofile->setEnabled(true);
    else
        disableHandingKeyboardTo(cmdSaveprofile, cmdUpdate);
}

void PatientProfileArea::tickLimit(const std::vector<QCheckBox*>& group, int index, int limit, const QString& message)
{
    // The count already includes the box just ticked. A sixth allergy gives 6 against a limit of
    // 5, so the message appears and the box is unticked. That fires toggled again, and the nested
    // call counts 5 and returns at once.
    int ticked = 0;
    for (QCheckBox* box : group)
        ticked += box->isChecked() ? 1 : 0;
    if (ticked <= limit)
        return;
    MsgBox(message);
    group[size_t(index)]->setChecked(false);
}

PatientProfileArea::Profile PatientProfileArea::readStoredProfile() const
{
    Profile stored;
    // Sized before any read, so a patient without a stored profile yields ten empty texts and
    // profileFields can still index each of them.
    stored.texts.resize(std::size(kProfileColumns));
    const QString hospNum = patient().HospNum;
    if (PatientFinder->ValidatePatient(hospNum)) {
        const clsPatient& master = PatientFinder->PatientMaster;
        stored.codes.Allergy = {master.Allergy1.code, master.Allergy2.code, master.Allergy3.code, master.Allergy4.code,
                                master.Allergy5.code};
    } else {
        Recordset cash = Db().OpenRecordset(kCashAllergiesSql, {hospNum});
        // The query selects Allergy1 to Allergy5 in slot order, so the column index is the slot
        // index. Without a row the slots stay empty.
        if (!cash.eof())
            for (size_t i = 0; i < stored.codes.Allergy.size(); ++i)
                stored.codes.Allergy[i] = cash.text(int(i));
        cash.Close();
    }
    Recordset rs = Db().OpenRecordset(kProfileSql, {hospNum, patient().IDNum});
    if (!rs.eof()) {
        for (size_t i = 0; i < 4; ++i) {
            stored.codes.PH[i] = rs.text(QStringLiteral("PH%1").arg(i + 1));
            stored.codes.FH[i] = rs.text(QStringLiteral("FH%1").arg(i + 1));
        }
        // Kept apart from the loop above because this history has three columns where the other
        // two have four.
        for (size_t i = 0; i < 3; ++i)
            stored.codes.PSH[i] = rs.text(QStringLiteral("PSH%1").arg(i + 1));
        for (size_t i = 0; i < std::size(kProfileColumns); ++i)
            stored.texts[i] = rs.text(kProfileColumns[i].first);
    }
    rs.Close();
    return stored;
}

ShownRecord::Fields PatientProfileArea::profileFields(const Profile& profile)
{
    // The order is a contract with profileOf, which finds fields by position: ten texts at 0 to 9,
    // then past history at 10, allergies at 11, personal history at 12 and family history at 13.
    // Change both methods together.
    ShownRecord::Fields fields;
    for (size_t i = 0; i < std::size(kProfileColumns); ++i)
        fields.push_back({QString::fromLatin1(kProfileColumns[i].second), profile.texts.at(i)});
    fields.push_back(groupField("past history", profile.codes.PH, kPastHistory, historyCode));
    fields.push_back(groupField("allergies", profile.codes.Allergy, allergyCaptions(), allergyCode));
    fields.push_back(groupField("personal and social history", profile.codes.PSH, kPersonalHistory, historyCode));
    fields.push_back(groupField("family history", profile.codes.FH, kFamilyHistory, historyCode));
    return fields;
}

PatientProfileArea::Profile PatientProfileArea::profileOf(const ShownRecord::Fields& fields)
{
    Profile profile;
    const size_t texts = std::size(kProfileColumns);
    for (size_t i = 0; i < texts; ++i)
        profile.texts.push_back(fields.at(i).text);
    // The template number must match the slot array it fills, and the offsets must follow the
    // order in which profileFields adds the groups.
    profile.codes.PH = slotsOf<4>(fields.at(texts));
    profile.codes.Allergy = slotsOf<5>(fields.at(texts + 1));
    profile.codes.PSH = slotsOf<3>(fields.at(texts + 2));
    profile.codes.FH = slotsOf<4>(fields.at(texts + 3));
    return profile;
}

void PatientProfileArea::Load_PatientProfile()
{
    // Everything is cleared before anything is ticked. Ticks left from an earlier load would
    // otherwise remain, and could push the new ones over a group's limit, bringing up its message
    // in the middle of a load.
    for (const auto* group : {&chkAllergy, &chkPH, &chkFH, &chkPSH})
        for (QCheckBox* box : *group)
            box->setChecked(false);
    for (QPlainTextEdit* box : profileBoxes())
        box->clear();

    const Profile stored = readStoredProfile();
    m_slots = stored.codes;
    tickSlots(m_slots.Allergy, chkAllergy, allergyCode);
    const std::vector<QPlainTextEdit*> boxes = profileBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setPlainText(stored.texts[i]);
    tickSlots(m_slots.PH, chkPH, historyCode);
    tickSlots(m_slots.FH, chkFH, historyCode);
    tickSlots(m_slots.PSH, chkPSH, historyCode);
    // The remembered state goes through profileFields just as the typed entries and the fresh read
    // do at a save, so all three are compared in the same form.
    m_shown.shown(profileFields(stored));
    // Set only at the end: when a first load fails on the way, the flag stays false and the next
    // Edit tries the load again.
    m_profileLoaded = true;
}

void PatientProfileArea::cmdUpdate_Click()
{
    // A profile already loaded is not read again here; changes stored meanwhile are met at the
    // save, through its readNow. When the load does not succeed, the boxes stay read-only.
    if (!m_profileLoaded && !runGuarded(QString(), [this] { load(); }))
        return;
    setEditMode(true);
}

void PatientProfileArea::collectCodes()
{
    // Replaces the codes the last load left in m_slots with those of the boxes now ticked. Codes
    // move up to the first slots, so a stored code that stood alone in the second slot is sent in
    // the first.
    fillSlots(m_slots.Allergy, chkAllergy, allergyCode);
    fillSlots(m_slots.PH, chkPH, historyCode);
    fillSlots(m_slots.PSH, chkPSH, historyCode);
    fillSlots(m_slots.FH, chkFH, historyCode);
}

void PatientProfileArea::storeProfile(const Profile& profile)
{
    const QString hospNum = patient().HospNum;
    // The values are passed by position: the hospital number, then all five slots, with empty ones
    // included so that later codes keep their places.
    QVariantList allergies = {hospNum};
    for (const QString& code : profile.codes.Allergy)
        allergies << code;
    // The allergies are kept on the patient's master record, or on the unit's own record of a cash
    // patient the master file does not hold; a patient neither holds has nowhere to keep them.
    Recordset kept = Db().CallProcedure(kSaveAllergy, allergies);
    // A procedure that returns no row counts as not stored, and the field is then not read. The
    // allergies go first so that the exception below is raised before any profile value is sent.
    const bool stored = !kept.eof() && kept.Fields(QStringLiteral("Stored")).toInt() > 0;
    kept.Close();
    if (!stored)
        throw DbError(QStringLiteral("No patient record of hospital number ") + hospNum +
                      QStringLiteral(" was found to keep the allergies on. Nothing was saved, and your entries are "
                                     "kept."));

    // The order has to match the procedure's parameters: two numbers, ten texts, four past, three
    // personal and four family history codes, then time and employee. Personal history goes before
    // family history here, although kProfileSql selects them the other way round.
    QVariantList values = {hospNum, patient().IDNum};
    for (const QString& text : profile.texts)
        values << text;
    for (const QString& code : profile.codes.PH)
        values << code;
    for (const QString& code : profile.codes.PSH)
        values << code;
    for (const QString& code : profile.codes.FH)
        values << code;
    // Stamped with the server's time of this write, whatever a box asked before it.
    Get_ServerDate();
    values << Session.ServerDate << SignedOn->EmployeeCode();
    Db().ExecuteProcedure(kSaveProfile, values);
}

void PatientProfileArea::cmdSaveprofile_Click()
{
    // Must run before the Profile below is built, since that copies m_slots.
    collectCodes();
    Profile typed{m_slots, {}};
    for (QPlainTextEdit* box : profileBoxes())
        typed.texts.push_back(box->toPlainText());
    ShownRecordSave how;
    how.record = QStringLiteral("this patient profile after it was shown here");
    // Reads the database again at the time of the save instead of reusing the loaded profile, so
    // that another workstation's changes can be seen.
    how.readNow = [this] { return profileFields(readStoredProfile()); };
    // What is written is the merged field list turned back into a profile, not the typed one.
    how.store = [this](const ShownRecord::Merge& merge) { storeProfile(profileOf(merge.fields)); };
    how.save = cmdSaveprofile;
    how.safe = cmdUpdate;
    // A save can end without success in two ways: storeOverShown returns false, or a DbError
    // arrives, for instance from storeProfile when no record can hold the allergies. Both return
    // before the editing is closed and the boxes are reloaded.
    try {
        if (!storeOverShown(m_shown, profileFields(typed), how))
            return;   // her entries stay, in Edit
    } catch (const DbError& e) {
        showFailure({}, QStringLiteral("Error While Saving Patient Profile  ") + e.Description(), AppTitle, vbOKOnly);
        return;
    }
    // Only a committed profile ends the editing: a failed commit keeps what was typed.
    setEditMode(false);
    // The profile as the file now holds it: hers, and what another workstation saved that she left.
    runGuarded(QString(), [this] { Load_PatientProfile(); });
    // Sent even when the reload just above fails, because its result is not looked at and the
    // profile is stored by then.
    emit saved();
}
