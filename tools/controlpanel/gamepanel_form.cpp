#include "tools/controlpanel/gamepanel_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>

#include "platform/forms/application_form.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"
#include "tools/controlpanel/chooseresolution_form.h"
#include "tools/controlpanel/dirwarning_form.h"
#include "tools/controlpanel/nationpick_form.h"
#include "tools/controlpanel/oobmanager_form.h"
#include "tools/controlpanel/pickdate_form.h"

namespace controlpanel {

namespace {

constexpr int kClientWidth = 560, kClientHeight = 400;
constexpr const char* kPictureFolder = "game data/pictures/interface";
constexpr std::array<const char*, 4> kTabPictures = {"MCPPic.jpg", "MCPPic1.jpg", "MCPPic3.jpg",
                                                     "MCPPic2.jpg"};

QPushButton* Button(const QString& caption, const char* hint, QWidget* parent, int x, int y, int w,
                    int h = 26) {
    auto* b = new QPushButton(caption, parent);
    if (hint) b->setToolTip(QString::fromLatin1(hint));
    b->setGeometry(x, y, w, h);
    return b;
}

QLabel* Label(const char* text, QWidget* parent, int x, int y, int w) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setGeometry(x, y, w, 26);
    return l;
}

QLineEdit* NumberEdit(const char* hint, QWidget* parent, int x, int y) {
    auto* e = new QLineEdit(parent);
    e->setToolTip(QString::fromLatin1(hint));
    e->setGeometry(x, y, 70, 24);
    return e;
}

} // namespace

bool DesktopOpener::StartProgram(const std::string& program, const std::string& workingFolder) {
    return QProcess::startDetached(forms::PathToQt(program), {}, forms::PathToQt(workingFolder));
}

forms::OpenResult DesktopOpener::OpenLocal(const std::string& path) {
    return forms::OpenWithDesktop(path);
}

forms::OpenResult DesktopOpener::OpenAddress(const std::string& address) {
    return forms::OpenWithDesktop(address);
}

TFormGCP::TFormGCP(const std::string& gameFolder, const std::string& panelFolder, const SystemFacts& facts,
                   Opener* opener, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      options(gameFolder, facts), gameFolder_(gameFolder), panelFolder_(panelFolder) {
    if (!opener) {
        desktop_ = std::make_unique<DesktopOpener>();
        opener = desktop_.get();
    }
    opener_ = opener;
    setWindowTitle(QString::fromLatin1(kPanelTitle));
    setFixedSize(kClientWidth, kClientHeight);

    PageControl1 = new QTabWidget(this);
    PageControl1->setGeometry(0, 0, kClientWidth, kClientHeight);
    TabSheetMain = new QWidget;
    TabSheetDetail = new QWidget;
    TabSheetUtilities = new QWidget;
    TabSheetHelp = new QWidget;
    PageControl1->addTab(TabSheetMain, QStringLiteral("Main"));
    PageControl1->addTab(TabSheetDetail, QStringLiteral("Misc"));
    PageControl1->addTab(TabSheetUtilities, QStringLiteral("Utilities"));
    PageControl1->addTab(TabSheetHelp, QStringLiteral("Help"));
    // The pictures lie under every control of their tab.
    const std::array<QWidget*, 4> sheets = {TabSheetMain, TabSheetDetail, TabSheetUtilities, TabSheetHelp};
    for (size_t i = 0; i < sheets.size(); ++i) {
        TabPictures[i] = new QLabel(sheets[i]);
        TabPictures[i]->setAlignment(Qt::AlignCenter);
        TabPictures[i]->setGeometry(0, 0, kClientWidth - 4, kClientHeight - 30);
    }

    // Main.
    QWidget* m = TabSheetMain;
    Label("Show Introduction", m, 24, 20, 170);
    SpeedButtonVideoOnOff = Button({}, "Show the introductory screen", m, 200, 20, 140);
    Label("Game Mode", m, 24, 56, 170);
    SpeedButtonLaunchMode = Button({}, "Choose Full Screen or Windowed Mode", m, 200, 56, 140);
    SpeedButtonUseGDI = Button({}, "Use DirectX or GDI Graphics when in Windowed Mode", m, 356, 56, 100);
    LabelVista = Label("Windows XP or earlier", m, 356, 84, 190);
    Label("Screen/Window Size", m, 24, 112, 170);
    SpeedButtonScreenWidth = Button({}, "Choose  the Display size", m, 200, 112, 140);
    Label("Default Battle Pairing", m, 24, 148, 170);
    SpeedButtonPlayerOne = Button({}, "Select Player One", m, 200, 148, 140);
    SpeedButtonPlayerTwo = Button({}, "Select Player Two", m, 356, 148, 140);
    Label("Battle Date", m, 24, 184, 170);
    SpeedButtonYrMonth = Button({}, "Select the Battle Date", m, 200, 184, 140);
    SpeedButtonPlay = Button(QStringLiteral("Play WinKFTRV"), nullptr, m, 24, 300, 200, 40);
    SpeedButtonExit = Button(QStringLiteral("Exit"), nullptr, m, 420, 300, 110, 40);

    // Misc.
    QWidget* d = TabSheetDetail;
    Label("Map Scroll Sensitivity Zone", d, 24, 16, 190);
    EditScrollSensitivity =
        NumberEdit("Mouse Map Scroll Sensitivity in pixels from map edge (0=no mouse scrolling)", d, 220, 17);
    Label("Pixels", d, 300, 16, 100);
    Label("Scroll Speed", d, 24, 46, 190);
    EditScrollSpeed = NumberEdit("Scroll speed delay (0 is fastest scroll)", d, 220, 47);
    Label("Milliseconds", d, 300, 46, 100);
    Label("Graphics Delay", d, 24, 76, 190);
    EditGraphdelay =
        NumberEdit("Minimum wait between screen frames (o is fastest) In Milliseconds. use larger "
                   "numbers to slow fast CPUS",
                   d, 220, 77);
    Label("Milliseconds", d, 300, 76, 100);
    Label("Unit Move Delay", d, 24, 106, 190);
    EditUnitMoveDelay =
        NumberEdit("How much to wait per hex a unit moves (Milliseconds) in multi-hex moves", d, 220, 107);
    Label("Milliseconds", d, 300, 106, 100);
    Label("Shotgun V-Hex%", d, 24, 136, 190);
    EditShotgun = NumberEdit("Chance the Game uses the Shotgun V-hex pattern (0=none)", d, 220, 137);
    Label("Show ID Numbers", d, 24, 172, 190);
    SpeedButtonKFVShowIDNos =
        Button({}, "This Game Debug Setting shows unit and formation IDs (Useful for error reporting)", d,
               220, 172, 110);
    Label("Show most ranges in ", d, 24, 204, 190);
    SpeedButtonKFVRangeCode = Button({}, "Press to cycle ", d, 220, 204, 110);
    Label("Interface Mouse Click", d, 24, 236, 190);
    SpeedButtonInterfaceClick =
        Button({}, "When game sound is ON, Allow mouse click sound", d, 220, 236, 110);
    ButtonSetDefaults1 =
        Button(QStringLiteral("Reset Default Settings"), "Rset to the default Settings", d, 24, 300, 190, 34);
    ButtonSetDefaults2 = Button(QStringLiteral("Reset Default Settings"), "Rset to the default Settings", d,
                                340, 300, 190, 34);

    // Utilities.
    QWidget* u = TabSheetUtilities;
    auto launchButton = [](const LaunchAction& a, QWidget* parent, int x, int y, const char* hint = nullptr) {
        return Button(QString::fromLatin1(a.caption), hint, parent, x, y, 240, 30);
    };
    SpeedButtonOobsmith = launchButton(kRunOobsmith, u, 24, 16);
    SpeedButtonmapviewer = launchButton(kRunCostCalculator, u, 24, 52);
    SpeedButtonMapEditor = launchButton(kRunMapEditor, u, 24, 88);
    SpeedButton8 = launchButton(kRunMissionwright, u, 24, 124);
    SpeedButton9 = launchButton(kRunMarchwright, u, 24, 160);
    SpeedButton5 =
        launchButton(kOpenPBEMDir, u, 290, 16, "Open the PBEM Games directory with Windows Explorer");
    SpeedButton6 = launchButton(kOpenTourneyGames, u, 290, 52,
                                "Open the Tournament Games directory with Windows Explorer.");
    SpeedButton7 = Button(QStringLiteral("Manage OOB Sets"),
                          "Use to load custom OOBS or to restore the defaults", u, 290, 124, 240, 30);

    // Help.
    QWidget* h = TabSheetHelp;
    Label("Game Documentation:", h, 24, 12, 240);
    SpeedButtonGG = launchButton(kGameGuide, h, 24, 40, "Read the Game Guide (User Manual) ");
    SpeedButtonOobsmithHelp = launchButton(kOobsmithHelp, h, 24, 76, "Read Oobsmith's Help");
    Label("Links to Web Sites:", h, 24, 124, 240);
    SpeedButton4 = launchButton(kKFVASKHome, h, 24, 152);
    SpeedButton1 = launchButton(kDravikHome, h, 24, 188);
    SpeedButton3 = launchButton(kDiscussionGroup, h, 24, 224);
    LabelVersion = Label("Version : 26th Feb 2011", h, 24, 320, 240);

    launchButtons_ = {{{&kPlayAGame, SpeedButtonPlay},
                       {&kRunOobsmith, SpeedButtonOobsmith},
                       {&kRunCostCalculator, SpeedButtonmapviewer},
                       {&kRunMapEditor, SpeedButtonMapEditor},
                       {&kRunMissionwright, SpeedButton8},
                       {&kRunMarchwright, SpeedButton9},
                       {&kOpenPBEMDir, SpeedButton5},
                       {&kOpenTourneyGames, SpeedButton6},
                       {&kGameGuide, SpeedButtonGG},
                       {&kOobsmithHelp, SpeedButtonOobsmithHelp},
                       {&kKFVASKHome, SpeedButton4},
                       {&kDravikHome, SpeedButton1},
                       {&kDiscussionGroup, SpeedButton3}}};
    for (const auto& [action, button] : launchButtons_) {
        const LaunchAction* a = action;
        connect(button, &QPushButton::clicked, this, [this, a] { LaunchExecute(*a); });
    }
    connect(SpeedButtonVideoOnOff, &QPushButton::clicked, this, &TFormGCP::SpeedButtonVideoOnOffClick);
    connect(SpeedButtonLaunchMode, &QPushButton::clicked, this, &TFormGCP::SpeedButtonLaunchModeClick);
    connect(SpeedButtonUseGDI, &QPushButton::clicked, this, &TFormGCP::SpeedButtonUseGDIClick);
    connect(SpeedButtonScreenWidth, &QPushButton::clicked, this, &TFormGCP::SpeedButtonScreenWidthClick);
    connect(SpeedButtonPlayerOne, &QPushButton::clicked, this, &TFormGCP::SpeedButtonPlayerOneClick);
    connect(SpeedButtonPlayerTwo, &QPushButton::clicked, this, &TFormGCP::SpeedButtonPlayerTwoClick);
    connect(SpeedButtonYrMonth, &QPushButton::clicked, this, &TFormGCP::SpeedButtonYrMonthClick);
    connect(SpeedButtonExit, &QPushButton::clicked, this, &TFormGCP::ActionExitExecute);
    connect(SpeedButtonKFVShowIDNos, &QPushButton::clicked, this, &TFormGCP::SpeedButtonKFVShowIDNosClick);
    connect(SpeedButtonKFVRangeCode, &QPushButton::clicked, this, &TFormGCP::SpeedButtonKFVRangeCodeClick);
    connect(SpeedButtonInterfaceClick, &QPushButton::clicked, this,
            &TFormGCP::SpeedButtonInterfaceClickClick);
    connect(ButtonSetDefaults1, &QPushButton::clicked, this, &TFormGCP::ActionSetDefaultsExecute);
    connect(ButtonSetDefaults2, &QPushButton::clicked, this, &TFormGCP::ActionSetDefaultsExecute);
    connect(SpeedButton7, &QPushButton::clicked, this, &TFormGCP::ActionManageCustomOOBSetsExecute);
    for (int b = 0; b < kEditCount; ++b)
        connect(Edit(EditBox(b)), &QLineEdit::textChanged, this, [this, b] { EditChange(EditBox(b)); });

    // The start-up: hints, the dialogs, the pictures, then the settings read and written back.
    forms::SetHints(true, forms::HintPause());
    FormNationPick = new TFormNationPick(options.Nations(), this);
    FormPickDate = new TFormPickDate(this);
    FormOOBManager = new TFormOOBManager(gameFolder_, this);
    FormVistaDirectoryWarning = new TFormVistaDirectoryWarning(this);
    LoadTabPictures();
    options.Start();
    if (options.WindowsVista()) LabelVista->setText(QStringLiteral("Windows Vista or greater"));
    ShowSettings();
    PageControl1->setCurrentWidget(TabSheetMain);
}

TFormGCP::~TFormGCP() = default;

QPushButton* TFormGCP::LaunchButton(const LaunchAction& action) const {
    for (const auto& [a, button] : launchButtons_)
        if (a == &action) return button;
    return nullptr;
}

void TFormGCP::LoadTabPictures() {
    // A picture that cannot be read leaves its tab plain: the settings do not depend on it.
    for (size_t i = 0; i < kTabPictures.size(); ++i) {
        const std::string path =
            winsys::PathIn(gameFolder_, std::string(kPictureFolder) + "/" + kTabPictures[i]);
        QImageReader reader(forms::PathToQt(path));
        const QImage image = reader.read();
        if (!image.isNull()) TabPictures[i]->setPixmap(QPixmap::fromImage(image));
    }
}

QLineEdit* TFormGCP::Edit(EditBox box) const {
    switch (box) {
    case kEditScrollSensitivity:
        return EditScrollSensitivity;
    case kEditScrollSpeed:
        return EditScrollSpeed;
    case kEditShotgun:
        return EditShotgun;
    case kEditGraphdelay:
        return EditGraphdelay;
    default:
        return EditUnitMoveDelay;
    }
}

void TFormGCP::ShowSettings() {
    auto caption = [this](QPushButton* b, Setting s) { b->setText(forms::ToQt(options.Caption(s))); };
    caption(SpeedButtonVideoOnOff, kShowIntro);
    caption(SpeedButtonLaunchMode, kLaunchInFullScreen);
    caption(SpeedButtonUseGDI, kUseDXInWindows);
    caption(SpeedButtonScreenWidth, kScreenWidth);
    caption(SpeedButtonPlayerOne, kPlayer0);
    caption(SpeedButtonPlayerTwo, kPlayer1);
    caption(SpeedButtonKFVShowIDNos, kShowIDNos);
    caption(SpeedButtonKFVRangeCode, kRangeCode);
    caption(SpeedButtonInterfaceClick, kInterfaceClick);
    SpeedButtonUseGDI->setEnabled(options.UseGdiEnabled());
    SpeedButtonYrMonth->setText(forms::ToQt(options.BattleDateCaption()));
    FormPickDate->ComboBoxMonth->setCurrentIndex(options.MonthIndex());
    FormPickDate->ComboBoxYear->setCurrentIndex(options.YearIndex());
    for (int b = 0; b < kEditCount; ++b) {
        QLineEdit* e = Edit(EditBox(b));
        const QString text = forms::ToQt(options.EditText(EditBox(b)));
        if (e->text() == text) continue;
        const QSignalBlocker quiet(e);
        e->setText(text);
    }
}

void TFormGCP::EditChange(EditBox box) {
    options.EditChanged(box, forms::FromQt(Edit(box)->text()));
    ShowSettings();
}

void TFormGCP::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFormGCP::FormShow() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    FormNationPick->FillNationList();
    if (options.ShowsFolderWarning()) FormVistaDirectoryWarning->exec();
}

void TFormGCP::SpeedButtonVideoOnOffClick() {
    options.SpeedButtonVideoOnOffClick();
    ShowSettings();
}

void TFormGCP::SpeedButtonLaunchModeClick() {
    options.SpeedButtonLaunchModeClick();
    ShowSettings();
}

void TFormGCP::SpeedButtonUseGDIClick() {
    options.SpeedButtonUseGDIClick();
    ShowSettings();
}

void TFormGCP::SpeedButtonKFVShowIDNosClick() {
    options.SpeedButtonKFVShowIDNosClick();
    ShowSettings();
}

void TFormGCP::SpeedButtonInterfaceClickClick() {
    options.SpeedButtonInterfaceClickClick();
    ShowSettings();
}

void TFormGCP::SpeedButtonKFVRangeCodeClick() {
    options.SpeedButtonKFVRangeCodeClick();
    ShowSettings();
}

void TFormGCP::SpeedButtonScreenWidthClick() {
    TFormChooseResolution picker(this);
    picker.SelectWidth(options.Value(kScreenWidth));
    picker.exec();
    options.WidthChosen(picker.chosenWidth);
    ShowSettings();
}

void TFormGCP::SpeedButtonPlayerOneClick() {
    if (FormNationPick->exec() == QDialog::Accepted) options.PlayerChosen(1, FormNationPick->chosenNation);
    ShowSettings();
}

void TFormGCP::SpeedButtonPlayerTwoClick() {
    if (FormNationPick->exec() == QDialog::Accepted) options.PlayerChosen(2, FormNationPick->chosenNation);
    ShowSettings();
}

void TFormGCP::SpeedButtonYrMonthClick() {
    if (FormPickDate->exec() == QDialog::Accepted)
        options.StoreBattleDate(FormPickDate->ComboBoxMonth->currentIndex(),
                                FormPickDate->ComboBoxYear->currentIndex());
    // A cancelled choice puts the lists back to the stored date.
    ShowSettings();
}

void TFormGCP::ActionSetDefaultsExecute() {
    if (options.ActionSetDefaultsExecute()) ShowSettings();
}

void TFormGCP::ActionExitExecute() {
    options.CheckDesktop640();
    close();
}

void TFormGCP::closeEvent(QCloseEvent* event) {
    options.CheckDesktop640();
    QWidget::closeEvent(event);
}

void TFormGCP::ActionManageCustomOOBSetsExecute() {
    FormOOBManager->exec();
}

void TFormGCP::LaunchExecute(const LaunchAction& action) {
    const bool commandFile =
        PlaysThroughCommandFile(options.WindowsVista(), options.Value(kLaunchInFullScreen) != 0);
    if (Launch(action, gameFolder_, panelFolder_, *opener_, commandFile) && action.closesPanel) close();
}

} // namespace controlpanel
