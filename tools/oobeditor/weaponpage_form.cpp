/*
 * Builds the Qt widgets of the weapons page and keeps them in step with the weaponPage model. A
 * keystroke goes through SetWeaponBox into the model, and then the changed_ callback tells the
 * owner. Render carries the model back into the edits and labels, so the widgets hold no state of
 * their own that matters. The callback must hold a callable, as each edit and each class pick
 * calls it.
 */
#include "tools/oobeditor/weaponpage_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/forms/text_form.h"
#include "tools/oobeditor/pagewidgets_form.h"

namespace oobeditor {

TWeaponsPage::TWeaponsPage(std::function<void()> changed, QWidget* parent)
    : QWidget(parent), changed_(std::move(changed)) {
    auto* layout = new QHBoxLayout(this);
    wpnlistbox = new QListWidget(this);
    wpnlistbox->setObjectName(QStringLiteral("wpnlistbox"));
    wpnlistbox->setFixedWidth(wpnlistbox->fontMetrics().averageCharWidth() * 22 + 30);
    layout->addWidget(wpnlistbox);

    auto* area = new QWidget(this);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    // The edits are made in enum order before any is placed, because the name goes into the top
    // row and the others into the grid below.
    for (int b = 0; b < kWeaponBoxes; ++b) {
        edits[size_t(b)] = MakeEdit(kWeaponBoxSpecs[size_t(b)], area);
        // Qt sends textEdited for the user's typing but not for setText, so Render can refill the
        // edits without coming back here. The box number b is captured by value, since the loop
        // variable is gone when the signal fires.
        connect(edits[size_t(b)], &QLineEdit::textEdited, this, [this, b](const QString& text) {
            SetWeaponBox(b, forms::FromQt(text));
            changed_();
        });
    }
    edits[WeaponAPPen]->setToolTip(
        QStringLiteral("222 is a special code for HEAT weapons used other than in slot 1 (eg LAW, ATGMs)"));

    auto* top = new QHBoxLayout;
    labels[WeaponNumberLabel] = MakeLabel(QStringLiteral("Weapon 001"), area);
    QFont bold = labels[WeaponNumberLabel]->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    labels[WeaponNumberLabel]->setFont(bold);
    // Room for four digits in the enlarged bold font, so the name edit beside it does not shift as
    // the number changes.
    labels[WeaponNumberLabel]->setMinimumWidth(
        QFontMetrics(bold).horizontalAdvance(QStringLiteral("Weapon 0000")));
    top->addWidget(labels[WeaponNumberLabel]);
    top->addWidget(edits[WeaponName]);
    top->addStretch(1);
    column->addLayout(top);

    auto* grid = new QGridLayout;
    auto note = [&](const char* text) { return MakeLabel(QString::fromLatin1(text), area); };
    int row = 0;
    // The name, box 0, is already in the top row, so box b sits in grid row b - 1: WeaponClass,
    // which is 1, lands in row 0. The notes below rely on the same offset.
    for (int b = WeaponClass; b < kWeaponBoxes; ++b, ++row) {
        grid->addWidget(MakeLabel(QString::fromLatin1(kWeaponBoxSpecs[size_t(b)].caption), area), row, 0);
        grid->addWidget(edits[size_t(b)], row, 1);
    }
    WpnClassPickbtn = MakePickButton(QString(), area);
    connect(WpnClassPickbtn, &QToolButton::clicked, this, [this] {
        WpnClassPickbtnClick();
        changed_();
    });
    grid->addWidget(WpnClassPickbtn, WeaponClass - 1, 2);
    labels[WeaponClassLabel] =
        MakeLabel(QString(), area, QStringLiteral("off-map Aircraft Weapon - Mg, Cannon, Bombs, Rockets W"));
    grid->addWidget(labels[WeaponClassLabel], WeaponClass - 1, 3);
    // Notes span columns 2 and 3, which the class row uses separately for its button and class
    // name.
    grid->addWidget(note("Obsolete"), WeaponSize - 1, 2, 1, 2);
    grid->addWidget(note("222 here is used to signify HEAT ammo when AP used"), WeaponAPPen - 1, 2, 1, 2);
    grid->addWidget(note("Also min range for some weapons - eg ATGM"), WeaponSabotRange - 1, 2, 1, 2);
    grid->addWidget(note("HEAT also covers HESH ammo"), WeaponHEATPen - 1, 2, 1, 2);
    grid->addWidget(note("Ranges > 199 are used for off map weapons range abstraction inc. LR-SAM"),
                    WeaponRange - 1, 2, 1, 2);
    // This continues the range note of the row above and says nothing about accuracy, although it
    // stands in that row.
    grid->addWidget(note("and stand off air missiles - a 202 is longer ranged than a 201"),
                    WeaponAccuracy - 1, 2, 1, 2);
    grid->setColumnStretch(3, 1);
    column->addLayout(grid);
    column->addSpacing(12);
    // Adjacent literals without a comma join into one text, so this list makes five labels.
    for (const char* text :
         {"NB - Sabot is simply a second AP type, with a different max range and/or AP value so is sometimes "
          "used ",
          "as an improved AP or better (e.g. say DU) APDS type ammo",
          "Warhead size, HE kill and weapon class all interact to create different weapon sounds, blast "
          "graphics,",
          "and terminal effects - e.g. larger Wh size can add to armour penetration, cause craters, and so "
          "on",
          "Only use class 11 aircraft weapons on planes - except for rocket pods used on helicopters"})
        column->addWidget(note(text));
    column->addStretch(1);
    layout->addWidget(area, 1);
}

void TWeaponsPage::Render() {
    for (int b = 0; b < kWeaponBoxes; ++b)
        ShowBox(edits[size_t(b)], weaponPage.boxes[size_t(b)]);
    for (int l = 0; l < kWeaponLabels; ++l)
        ShowLabel(labels[size_t(l)], weaponPage.labels[size_t(l)]);
}

} // namespace oobeditor
