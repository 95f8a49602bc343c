/*
 * Builds the page's widgets and keeps them matched with the shared model unitPage. The constructor
 * makes the list and calls BuildBoxes, which creates the edits, lays them out and connects their
 * signals. Input flows one way: a handler calls a model function, or the picture picker, and then
 * changed_. Results come back through Render, which copies boxes, labels and pictures from
 * unitPage into the widgets. The widget arrays use the same index constants as the model's arrays,
 * so the index is the whole link between a widget and its data.
 */
#include "tools/oobeditor/unitpage_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/forms/pictures_form.h"
#include "platform/forms/text_form.h"
#include "tools/oobeditor/pagewidgets_form.h"

namespace oobeditor {

namespace {

// The widest texts the changing labels show, so that none is cut.
const QString kWidestName = QStringLiteral("Guerrilla Hvy Inf Squad WW");
// A weapon name of 15 characters of common width.
const QString kWidestWeapon = QStringLiteral("155mm Howitzers");

// Makes a frameless picture box that starts hidden until Render has something to show in it. The
// parent owns the box, so callers keep a plain pointer.
forms::PictureBox* Preview(QWidget* parent, int w, int h) {
    auto* box = new forms::PictureBox(parent);
    box->setFixedSize(w, h);
    box->setFrameStyle(QFrame::NoFrame);
    QSizePolicy keep = box->sizePolicy();
    // Without this the layout would close the gap of a hidden picture, and the widgets around it
    // would jump whenever Render shows or hides it. sizePolicy() returns a copy, so the changed
    // policy has to be set back.
    keep.setRetainSizeWhenHidden(true);
    box->setSizePolicy(keep);
    box->hide();
    return box;
}

} // namespace

// The handlers call changed_ without testing it, so it must hold a callable; an empty
// std::function would throw at the first edit.
TUnitsPage::TUnitsPage(std::function<void()> changed, QWidget* parent)
    : QWidget(parent), changed_(std::move(changed)) {
    auto* layout = new QHBoxLayout(this);
    UnitListBox = new QListWidget(this);
    UnitListBox->setObjectName(QStringLiteral("UnitListBox"));
    // Room for about 22 average characters plus 30 pixels: with a 7 pixel average the list is 184
    // pixels wide.
    UnitListBox->setFixedWidth(UnitListBox->fontMetrics().averageCharWidth() * 22 + 30);
    layout->addWidget(UnitListBox);
    layout->addWidget(BuildBoxes(), 1);
}

// Creates all the edits first, because the layout code below and its helpers look them up by
// index. Labels are made later, at the place where they are laid out. The returned area is a child
// of the page, and the caller adds it to the page's layout.
QWidget* TUnitsPage::BuildBoxes() {
    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    for (int b = 0; b < kUnitBoxes; ++b) {
        edits[size_t(b)] = MakeEdit(kUnitBoxSpecs[size_t(b)], area);
        // textEdited fires for typing but not for setText, so text written by the program does not
        // come back here as a new edit. b is captured by value because the loop variable is gone
        // when the signal arrives.
        connect(edits[size_t(b)], &QLineEdit::textEdited, this, [this, b](const QString& text) {
            SetUnitBox(b, forms::FromQt(text));
            changed_();
        });
    }
    // The line edits have no signal for gaining focus, so the page watches these three itself; see
    // eventFilter.
    for (int b : {UnitIcon, UnitWinterIcon, UnitDesertIcon})
        edits[size_t(b)]->installEventFilter(this);
    auto caption = [&](int box) {
        return MakeLabel(QString::fromLatin1(kUnitBoxSpecs[size_t(box)].caption), area);
    };
    // Makes a label that Render will update, and records it under its model index. Render walks
    // the whole labels array, so an index that is not passed through here would stay null.
    auto changing = [&](int label, const QString& widest) {
        labels[size_t(label)] =
            MakeLabel(QString::fromLatin1(kUnitLabelCaptions[size_t(label)]), area, widest);
        return labels[size_t(label)];
    };
    // Makes a button that runs a model command. The command returns nothing, so changed_ also runs
    // after a cancelled pick. Taking a plain function pointer means the command cannot carry
    // captured values.
    auto pick = [&](const char* hint, void (*click)()) {
        SpeedButton* b = MakePickButton(QString::fromLatin1(hint), area);
        connect(b, &QToolButton::clicked, this, [this, click] {
            click();
            changed_();
        });
        return b;
    };

    // The number and the name.
    auto* top = new QHBoxLayout;
    QLabel* number = changing(UnitNumLabel, QStringLiteral("Unit 000"));
    QFont bold = number->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    number->setFont(bold);
    // The label was made before its font grew, so its width is measured again with the bold font,
    // with one digit to spare.
    number->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("Unit 0000")));
    top->addWidget(number);
    top->addWidget(edits[UnitName]);
    top->addStretch(1);
    column->addLayout(top);

    auto* middle = new QHBoxLayout;
    // What the unit is, when it serves, its icons and its picture.
    auto* identity = new QGridLayout;
    int row = 0;
    // Adds one grid row of caption, box, button and label. row is captured by reference and moves
    // on with each call, so the order of the calls is the order on the page.
    auto named = [&](int box, SpeedButton* button, int label) {
        identity->addWidget(caption(box), row, 0);
        identity->addWidget(edits[size_t(box)], row, 1);
        identity->addWidget(button, row, 2);
        identity->addWidget(changing(label, kWidestName), row, 3, 1, 3);
        ++row;
    };
    UnitGetNationBtn = pick("Select nation ", UnitGetNationBtnClick);
    named(UnitNation, UnitGetNationBtn, UnitNationLabel);
    UnitPickUCBtn = pick("Select unit class (type)", UnitPickUCBtnClick);
    named(UnitClass, UnitPickUCBtn, UnitClassLabel);
    UnitPickMCBtn = pick("You can have a unit move other than its default for its class", UnitPickMCBtnClick);
    named(UnitMC, UnitPickMCBtn, UnitMCLabel);
    // Month and year share a row: the year's caption takes the column that holds the buttons
    // above, and its box takes the label column.
    for (auto [month, year] : {std::pair{UnitMonthAvail, UnitYrAvail}, {UnitMonthUnAvail, UnitYrUnavail}}) {
        identity->addWidget(caption(month), row, 0);
        identity->addWidget(edits[size_t(month)], row, 1);
        identity->addWidget(caption(year), row, 2, Qt::AlignRight);
        identity->addWidget(edits[size_t(year)], row, 3, Qt::AlignLeft);
        ++row;
    }
    // Three named rows and two date rows come before, so this is 5.
    const int firstIconRow = row;
    const int icons[3] = {UnitIcon, UnitWinterIcon, UnitDesertIcon};
    for (int i = 0; i < 3; ++i) {
        identity->addWidget(caption(icons[i]), row, 0);
        identity->addWidget(edits[size_t(icons[i])], row, 1);
        iconUpDowns[size_t(i)] = new UpDown(area);
        const int box = icons[i];
        // The stepper reports a step, not a new number; the model applies the step to the box, and
        // the page shows the result at the next Render.
        connect(iconUpDowns[size_t(i)], &UpDown::stepped, this, [this, box](int delta) {
            StepIconBox(box, delta);
            changed_();
        });
        identity->addWidget(iconUpDowns[size_t(i)], row, 2);
        ++row;
    }
    identity->addWidget(caption(UnitLBM), row, 0);
    identity->addWidget(edits[UnitLBM], row, 1);
    LBMPickButton = MakePickButton(QString(), area);
    // Not made with pick, because pickPicture is a std::function that may be set after
    // construction; the slot looks it up when clicked.
    connect(LBMPickButton, &QToolButton::clicked, this, &TUnitsPage::LBMPickButtonClick);
    identity->addWidget(LBMPickButton, row, 2);
    ++row;
    // The unit's LBM picture beside its icon and picture numbers.
    LBMImage = Preview(area, 160, 80);
    // row is 9 by now, so the picture spans 9 - 5 = 4 rows: the three icon rows and the LBM row.
    identity->addWidget(LBMImage, firstIconRow, 3, row - firstIconRow, 3, Qt::AlignLeft | Qt::AlignVCenter);
    // The empty row 9 and column 5 take up spare space, so the filled rows stay close together at
    // the top.
    identity->setRowStretch(row, 1);
    identity->setColumnStretch(5, 1);
    middle->addLayout(identity);

    // The numbers, two columns of them; some captions change with their values.
    auto* numbers = new QGridLayout;
    const int left[] = {UnitCost,  UnitCrew,   UnitSize,  UnitSpeed,    UnitSwim,
                        UnitCarry, UnitWeight, UnitRadio, UnitSoundByte};
    for (int i = 0; i < int(std::size(left)); ++i) {
        numbers->addWidget(caption(left[i]), i, 0);
        numbers->addWidget(edits[size_t(left[i])], i, 1);
    }
    // A label index of -1 marks a caption that stays fixed; the others are made by changing so
    // that Render can rewrite them.
    const std::pair<int, int> right[] = {{UnitVision, UnitVisionCaption},
                                         {UnitFC, UnitFCCaption},
                                         {UnitRF, UnitRFCaption},
                                         {UnitStabiliser, -1},
                                         {UnitSD, UnitSDCaption},
                                         {UnitROF, UnitROFCaption},
                                         {UnitSurvive, -1},
                                         {UnitEW, UnitEWCaption}};
    for (int i = 0; i < int(std::size(right)); ++i) {
        const auto [box, label] = right[i];
        numbers->addWidget(label < 0 ? caption(box) : changing(label, QStringLiteral("Smoke Dischargers W")),
                           i, 2);
        numbers->addWidget(edits[size_t(box)], i, 3);
    }
    QLabel* ew = changing(LabelEW, QStringLiteral("VIRSS - 2 Shots WW"));
    // The model hides and shows this note as the values change, so it keeps its space. It sits in
    // row 8, beside the ninth box of the left column.
    QSizePolicy keep = ew->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ew->setSizePolicy(keep);
    numbers->addWidget(ew, int(std::size(right)), 2, 1, 2);
    numbers->setColumnMinimumWidth(1, 0);
    numbers->setHorizontalSpacing(8);
    numbers->setRowStretch(int(std::size(left)) + 1, 1);
    middle->addSpacing(12);
    middle->addLayout(numbers);

    middle->addStretch(1);
    column->addLayout(middle);
    column->addWidget(
        MakeLabel(QStringLiteral("NB - Year Fields index 0=>1900 50=>1950 100=>2000 120=>2020"), area));

    auto* bottom = new QHBoxLayout;
    // The four weapons with their rounds and sounds, and weapon 1's HEAT and sabot rounds.
    auto* weapons = new QGridLayout;
    weapons->addWidget(MakeLabel(QStringLiteral("HE"), area), 0, 4, Qt::AlignHCenter);
    weapons->addWidget(MakeLabel(QStringLiteral("AP"), area), 0, 5, Qt::AlignHCenter);
    weapons->addWidget(MakeLabel(QStringLiteral("Sound"), area), 0, 6, Qt::AlignHCenter);
    // The box and label constants of the four weapons must be consecutive, since each is reached
    // as the first one plus k: k = 2 gives UnitWpn3 in grid row 3.
    for (int k = 0; k < 4; ++k) {
        const int r = k + 1;
        weapons->addWidget(caption(UnitWpn1 + k), r, 0);
        weapons->addWidget(edits[size_t(UnitWpn1 + k)], r, 1);
        // pick takes a plain function pointer, which cannot capture k, so each slot has its own
        // lambda with its number written in. The slots count from 1, while k counts from 0.
        static void (*const kPicks[4])() = {[] { UnitWpnPickBtnClick(1); }, [] { UnitWpnPickBtnClick(2); },
                                            [] { UnitWpnPickBtnClick(3); }, [] { UnitWpnPickBtnClick(4); }};
        UnitWpnPickBtn[size_t(k)] = pick("Select weapon", kPicks[k]);
        weapons->addWidget(UnitWpnPickBtn[size_t(k)], r, 2);
        weapons->addWidget(changing(UnitWpn1NameLbl + k, kWidestWeapon), r, 3);
        weapons->addWidget(edits[size_t(UnitWpn1HE + k)], r, 4);
        weapons->addWidget(edits[size_t(UnitWpn1AP + k)], r, 5);
        weapons->addWidget(edits[size_t(UnitWPNSound1 + k)], r, 6);
    }
    auto* rounds = new QHBoxLayout;
    for (int box : {UnitHEATAmmo, UnitSabotAmmo}) {
        rounds->addWidget(caption(box));
        rounds->addWidget(edits[size_t(box)]);
    }
    rounds->addStretch(1);
    weapons->addLayout(rounds, 5, 0, 1, 7);
    weapons->setRowStretch(6, 1);
    bottom->addLayout(weapons);

    // Armour by facing: steel, HEAT and reactive.
    auto* armour = new QGridLayout;
    const char* facings[7] = {"HF", "HS", "HR", "TF", "TS", "TR", "Top"};
    for (int f = 0; f < 7; ++f)
        armour->addWidget(MakeLabel(QString::fromLatin1(facings[f]), area), 0, f + 1, Qt::AlignHCenter);
    // Each kind names its first facing; the other six must follow in the order of facings. HEAT on
    // TF is UnitHEATHF + 3, in row 2 and column 4.
    const std::pair<const char*, int> kinds[3] = {
        {"Steel", UnitSteelHF}, {"HEAT", UnitHEATHF}, {"Reactive", UnitERAHF}};
    for (int k = 0; k < 3; ++k) {
        armour->addWidget(MakeLabel(QString::fromLatin1(kinds[k].first), area), k + 1, 0);
        for (int f = 0; f < 7; ++f)
            armour->addWidget(edits[size_t(kinds[k].second + f)], k + 1, f + 1);
    }
    armour->addWidget(
        MakeLabel(QStringLiteral("ERA >10 is Advanced (deduct 10 for actual no of charges)"), area), 4, 0, 1,
        8);
    // The icon as a hull and turret, a figure, or an aircraft.
    auto* iconRow = new QHBoxLayout;
    // Hidden previews keep their 64 pixels, so an aircraft shown alone in BigImage appears in the
    // third place, not at the left.
    HullImage = Preview(area, 64, 64);
    TurretImage = Preview(area, 64, 64);
    BigImage = Preview(area, 64, 64);
    iconRow->addWidget(HullImage);
    iconRow->addWidget(TurretImage);
    iconRow->addWidget(BigImage);
    iconRow->addStretch(1);
    armour->addLayout(iconRow, 5, 0, 1, 8);
    armour->setRowStretch(6, 1);
    bottom->addSpacing(16);
    bottom->addLayout(armour);
    bottom->addStretch(1);
    column->addLayout(bottom);
    column->addStretch(1);
    return area;
}

// With no pickPicture set no picker opens, but changed_ still runs.
void TUnitsPage::LBMPickButtonClick() {
    if (pickPicture) pickPicture();
    changed_();
}

// Tells the model which icon box gained focus, then asks for a redraw. The event is passed on to
// the base class and not swallowed, so the edit still handles its own focus.
bool TUnitsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        for (int b : {UnitIcon, UnitWinterIcon, UnitDesertIcon})
            if (watched == edits[size_t(b)]) {
                UnitBoxEntered(b);
                changed_();
            }
    return QWidget::eventFilter(watched, event);
}

// Copies the model into the widgets and changes nothing in the model. All edits, labels and
// steppers must exist, so it can run only after BuildBoxes.
void TUnitsPage::Render() {
    for (int b = 0; b < kUnitBoxes; ++b)
        ShowBox(edits[size_t(b)], unitPage.boxes[size_t(b)]);
    for (int l = 0; l < kUnitLabels; ++l)
        ShowLabel(labels[size_t(l)], unitPage.labels[size_t(l)]);
    // A stepper follows its box: when the model disables the winter box, its arrows must stop too,
    // or they could still change the number.
    const bool seasons[3] = {unitPage.boxes[UnitIcon].enabled, unitPage.boxes[UnitWinterIcon].enabled,
                             unitPage.boxes[UnitDesertIcon].enabled};
    for (int i = 0; i < 3; ++i)
        iconUpDowns[size_t(i)]->setEnabled(seasons[i]);
    ShowPreview(LBMImage, unitPage.lbmImage, drawnLbm_);
    ShowPreview(HullImage, unitPage.hullImage, drawnHull_);
    ShowPreview(TurretImage, unitPage.turretImage, drawnTurret_);
    ShowPreview(BigImage, unitPage.bigImage, drawnBig_);
}

} // namespace oobeditor
