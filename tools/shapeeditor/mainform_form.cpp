/*
 * Drives the shape editor's main window: it turns button clicks into calls on the shape, bitmap
 * and palette code and reports in the memo. Loading a file fills the global ShapeIndex and sets
 * currentFile; the show and collage steps then read that file again, decode an image into gCanvas
 * and let ShpForm draw it. Buttons are enabled as the data they need comes into being, so their
 * state carries the order of work. The constructor builds the controls and ends in FormCreate,
 * which reads the settings and creates the other windows; closing writes the window places back.
 */
#include "tools/shapeeditor/mainform_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/forms/dialogs_form.h"
#include "platform/forms/messages.h"
#include "platform/forms/pictures_form.h"
#include "platform/forms/text_form.h"
#include "platform/winsys/files.h"
#include "tools/shapeeditor/bitmapfile.h"
#include "tools/shapeeditor/bmpform_form.h"
#include "tools/shapeeditor/editor.h"
#include "tools/shapeeditor/kffix_form.h"
#include "tools/shapeeditor/shpfile.h"
#include "tools/shapeeditor/shpform_form.h"
#include "tools/shapeeditor/transfer_form.h"

namespace shapeeditor {

namespace {

constexpr const char* kErrorCaption = "Sorry, an error!";
constexpr const char* kPaletteFilter = "Paintshop pal (*.pal *.PAL);;All files (*)";

// The hourglass while an operation runs.
struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, and a copy would take one off twice, so copying is
    // ruled out.
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The separator is kept at the end: "a/b.shp" gives "a/", and a bare "b.shp" gives an empty
// string. Both kinds of slash count.
std::string FolderOf(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// A glyph of a speed button: a short sign on a small tile.
QIcon Glyph(const char* sign, QColor tile) {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(tile);
    p.setPen(tile.darker(160));
    p.drawRoundedRect(1, 1, 30, 30, 5, 5);
    QFont f = p.font();
    f.setBold(true);
    // Signs of three or more characters, such as "SHP", get the smaller letters so that they fit
    // the tile of 32 pixels.
    f.setPixelSize(std::strlen(sign) > 2 ? 10 : 14);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromLatin1(sign));
    return QIcon(pm);
}

QImage IntroPicture() {
    // The size matches the geometry FormCreate gives IntroImage.
    QImage image(325, 200, QImage::Format_RGB888);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 200);
    g.setColorAt(0, QColor(40, 60, 40));
    g.setColorAt(1, QColor(120, 140, 90));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(255, 225, 225));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(34);
    p.setFont(f);
    p.drawText(QRect(0, 50, 325, 50), Qt::AlignCenter, QStringLiteral("Spritewright"));
    f.setBold(false);
    f.setPixelSize(16);
    p.setFont(f);
    p.drawText(QRect(0, 110, 325, 30), Qt::AlignCenter, QStringLiteral("the shp file editor"));
    return image;
}

// The count of a file that was refused for holding too many images.
uint32_t StoredCount(const std::string& path) {
    uint8_t head[8] = {};
    FILE* f = winsys::OpenFile(path, "rb");
    if (!f) return 0;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // The count is stored at bytes 4 to 7, lowest byte first, so B8 0B 00 00 is 3000. A file that
    // cannot be opened or is shorter than eight bytes gives 0.
    return n < 8 ? 0
                 : uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 |
                       uint32_t(head[7]) << 24;
}

} // namespace

// The controls have to exist before FormCreate, which hides, disables and fills them, so that call
// stands last.
TMainForm::TMainForm(const EditorFolders& editorFolders, const std::string& startFile, QWidget* parent)
    : QWidget(parent), folders(editorFolders) {
    setWindowTitle(QString::fromLatin1(kProgramName));
    setFixedSize(700, 330);
    int x = 8;
    // Makes one tool button and moves x on by 42, so the order of the calls is the order on
    // screen. The sixteenth button ends at 8 + 15 * 42 + 41 = 679, inside the fixed width of 700.
    auto button = [&](QToolButton*& b, const char* sign, QColor tile, const char* hint,
                      void (TMainForm::*slot)()) {
        b = new QToolButton(this);
        b->setGeometry(x, 8, 41, 41);
        b->setIcon(Glyph(sign, tile));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(QString::fromLatin1(hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, slot);
        x += 42;
    };
    const QColor file(200, 200, 240), image(200, 240, 200), act(240, 220, 160), pal(240, 200, 220),
        info(220, 220, 220);
    button(LoadShpBtn, "SHP", file, "Load SHP file", &TMainForm::LoadShpBtnClick);
    button(ShowBtn, "#", image, "Show Image #", &TMainForm::ShowBtnClick);
    button(WriteBmpBtn, ">BMP", image, "Save SHP image as BMP", &TMainForm::WriteBmpBtnClick);
    button(LoadBmpBtn, "BMP", file, "Load BMP from disk", &TMainForm::LoadBmpBtnClick);
    button(CvtBmpBtn, "CVT", act, "Convert BMP to SHP", &TMainForm::CvtBmpBtnClick);
    button(InsertBtn, "REP", act, "Replace Image # with new SHP image", &TMainForm::InsertBtnClick);
    button(AddBtn, "ADD", act, "Add image to end of SHP file", &TMainForm::AddBtnClick);
    button(TransBtn, "TRS", act, "Transfer SHP's", &TMainForm::TransBtnClick);
    button(CancelBtn, "STOP", QColor(240, 150, 150), "Stop Process", &TMainForm::CancelBtnClick);
    button(LoadPalBtn, "PAL", pal, "Load a color palette", &TMainForm::LoadPalBtnClick);
    button(ViewPalBtn, "VIEW", pal, "Display current palette", &TMainForm::ShowPaletteBtnClick);
    button(CollageBtn, "ALL", image, "View collage", &TMainForm::CollageBtnClick);
    button(SaveCollageBtn, "SAVE", image, "Save SHP collage as bmp", &TMainForm::SaveImageBtnClick);
    button(HelpBtn, "?", info, "Help !", &TMainForm::HelpBtnClick);
    button(AboutBtn, "i", info, "About KF Spritewright", &TMainForm::AboutBtnClick);
    button(KFFixBtn, "FIX", act, "Fix Header for Kafforn", &TMainForm::KFFixBtnClick);

    ImageLbl = new QLabel(QStringLiteral("Image #"), this);
    ImageLbl->setGeometry(8, 60, 50, 22);
    ImageUpDown = new QSpinBox(this);
    ImageUpDown->setGeometry(60, 60, 80, 22);
    // A provisional range; LoadShapeFile narrows it to the images of the loaded file.
    ImageUpDown->setRange(1, 3000);
    FullPalCB = new QCheckBox(QStringLiteral("Use Full Pal"), this);
    FullPalCB->setGeometry(160, 60, 110, 22);
    HeaderCB = new QCheckBox(QStringLiteral("Use Old Header"), this);
    HeaderCB->setGeometry(280, 60, 130, 22);
    KFNoFlashCB = new QCheckBox(QStringLiteral("KF-No Flash"), this);
    KFNoFlashCB->setGeometry(420, 60, 110, 22);
    // The boxes write straight to globals that the drawing and converting code reads. The signal
    // toggled also fires when the program sets a box, so the connections must be made before
    // FormCreate checks FullPalCB.
    connect(FullPalCB, &QCheckBox::toggled, this, [](bool on) { useFullPalette = on; });
    connect(HeaderCB, &QCheckBox::toggled, this, [](bool on) { useOldHeader = on; });
    connect(KFNoFlashCB, &QCheckBox::toggled, this, [](bool on) { kfNoFlash = on; });
    EditLbl = new QLabel(QStringLiteral("Editing: ?"), this);
    EditLbl->setGeometry(8, 90, 340, 20);
    PaletteLbl = new QLabel(QStringLiteral("The Vask Varozuvo Palette is loaded at start up "), this);
    PaletteLbl->setGeometry(352, 90, 340, 20);
    MessageMemo = new QPlainTextEdit(this);
    MessageMemo->setGeometry(8, 116, 684, 206);
    MessageMemo->setReadOnly(true);
    MessageMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo would otherwise take the key presses while it has the focus; eventFilter picks F1
    // and Ctrl+Q out first.
    MessageMemo->installEventFilter(this);
    for (const char* line : {"Welcome to Spritewright", "the shp file editor", " ", " "})
        Memo(line);
    IntroImage = new forms::PictureBox(this);
    IntroImage->SetPicture(IntroPicture());
    connect(IntroImage, &forms::PictureBox::clicked, this, &TMainForm::IntroImageClick);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    // The work files go to the work folder, not wherever the process was started.
    workFolder = folders.work;
    FormCreate(startFile);
}

TMainForm::~TMainForm() = default;

// Settings come first, because the palette and the places of the other windows depend on them;
// those windows follow, and a start file is loaded last. The controls hidden here come back when
// the intro picture goes.
void TMainForm::FormCreate(const std::string& startFile) {
    IntroImage->setGeometry(35, 8, 325, 200);
    IntroImage->raise();
    for (QWidget* w : std::initializer_list<QWidget*>{ImageLbl, ImageUpDown, MessageMemo, HeaderCB, FullPalCB,
                                                      KFNoFlashCB})
        w->hide();
    Timer1->start();
    tickCount = 0;
    // These wait for data: a loaded file, a shown image, a loaded bitmap, a conversion or a
    // palette. The handler that supplies it switches the button on.
    for (QToolButton* b :
         {ShowBtn, CollageBtn, WriteBmpBtn, SaveCollageBtn, CvtBmpBtn, InsertBtn, AddBtn, ViewPalBtn})
        b->setEnabled(false);

    settings = ReadEditorSettings(folders.settings);
    // A flag of 0 means the stored places and palette are not used, and FormClose will not write
    // the settings either.
    const bool used = settings.flag != 0;
    if (used) {
        move(settings.places[kMainWindowPlace].left, settings.places[kMainWindowPlace].top);
        // A name from the file must stay a file of the work folder, or of the program's as it came.
        std::string palette;
        // The work folder is searched first and wins when both folders hold a palette of that
        // name.
        for (const std::string& folder : {folders.work, folders.program}) {
            const std::string p = winsys::PathIn(folder, settings.startPalette);
            if (palette.empty() && !settings.startPalette.empty() && winsys::PathIsInside(p, folder) &&
                winsys::FileExists(p))
                palette = p;
        }
        // The first read doubles as the test that the palette can be used. WorkingPalette is what
        // the drawing takes and may be replaced by an image's own colours; BasePalette stays as
        // the one to return to.
        if (!palette.empty() && ReadPaletteText(palette, BasePalette)) {
            ReadPaletteText(palette, WorkingPalette);
            PaletteLbl->setText(forms::ToQt(BareFileName(settings.startPalette)));
            // Setting the box also sets useFullPalette through its toggled connection.
            FullPalCB->setChecked(true);
            ViewPalBtn->setEnabled(true);
        }
        // Cut to the bare name even when no palette was found, so that the settings written on
        // closing hold no folder.
        settings.startPalette = BareFileName(settings.startPalette);
        settings.secondPalette = BareFileName(settings.secondPalette);
    }
    // Gives null when the settings are not in use, and a window must accept that; TKFFix then goes
    // to the upper left corner.
    auto place = [&](SettingsWindow w) { return used ? &settings.places[size_t(w)] : nullptr; };
    ShpForm = new TShpForm(place(kImageWindowPlace), this);
    BmpForm = new TBmpForm(place(kBitmapWindowPlace), this);
    KFFix = new TKFFix(this, place(kHeaderFixerPlace));
    // The transfer window gets a pointer to the settings themselves and not a copy, so both
    // windows work on the same values.
    TransForm = new TTransForm(folders.work, &settings, place(kTransferPlace), this);

    std::string ext = std::filesystem::path(startFile).extension().string();
    // Lower case makes ".SHP" count as well. The cast matters because tolower is undefined for
    // negative values, which a plain char can hold for bytes above 127.
    for (char& c : ext)
        c = char(std::tolower(uint8_t(c)));
    // A start file with another extension is passed over without a message.
    if (!startFile.empty() && ext == ".shp") LoadShapeFile(startFile);
}

void TMainForm::Memo(const std::string& line) {
    MessageMemo->appendPlainText(forms::ToQt(line));
}

// Counts from 1 as the user sees it; callers that index ShapeIndex or decode subtract 1.
int TMainForm::ImageNumber() const {
    return ImageUpDown->value();
}

// Runs on a click or from the timer. The width of 0 marks the picture as gone, which is how
// Timer1Timer knows not to do this again.
void TMainForm::IntroImageClick() {
    IntroImage->hide();
    IntroImage->resize(0, IntroImage->height());
    for (QWidget* w : std::initializer_list<QWidget*>{ImageLbl, ImageUpDown, MessageMemo, HeaderCB, FullPalCB,
                                                      KFNoFlashCB})
        w->show();
}

void TMainForm::Timer1Timer() {
    // With ticks a second apart, the first three return here and the fourth takes the picture away
    // after about four seconds.
    if (++tickCount < 4) return;
    Timer1->stop();
    if (IntroImage->isVisible() || IntroImage->width() > 0) IntroImageClick();
}

void TMainForm::LoadShpBtnClick() {
    // A remembered folder of two characters or fewer, such as "/", is not offered as the starting
    // place.
    const std::string path =
        forms::ChooseOpenFile(this, "Load SHP file", shapeFolder.size() > 2 ? shapeFolder : "",
                              "Shape files (*.shp *.SHP);;All files (*)");
    if (!path.empty()) LoadShapeFile(path);
}

// Makes path the current file before its table is read, so the label and memo name it even when it
// is refused. In that case the table is emptied and the buttons that work on a file are switched
// off.
void TMainForm::LoadShapeFile(const std::string& path) {
    currentFile = path;
    shapeFolder = FolderOf(path);
    EditLbl->setText(forms::ToQt(EditLabelText(path)));
    MessageMemo->clear();
    Memo(MemoFileName(path));
    int maxA = 0, maxB = 0;
    const IndexResult r = ReadShapeIndex(path, maxA, maxB);
    if (r != IndexResult::Loaded) {
        // The table in memory belongs to another file now.
        ShapeIndex = ShapeIndexTable{};
        for (QToolButton* b : {ShowBtn, CollageBtn, WriteBmpBtn, SaveCollageBtn, InsertBtn, AddBtn})
            b->setEnabled(false);
        if (r == IndexResult::TooManyImages) {
            Memo(std::to_string(StoredCount(path)) + " icons exceeds");
            Memo(std::to_string(kMaxImages) + " maximum");
        } else if (r == IndexResult::TableBeyondFile) {
            forms::ErrorBox("The image table of " + path + " is longer than the file.", kErrorCaption);
        }
        return;
    }
    Memo(std::to_string(ShapeIndex.count) + " Icons");
    Memo(std::to_string(maxA) + " Max Height");
    Memo(std::to_string(maxB) + " Max Width");
    // WriteBmpBtn is not among them: it needs a decoded image and is switched on by ShowBtnClick.
    for (QToolButton* b : {ShowBtn, CollageBtn, ViewPalBtn})
        b->setEnabled(true);
    // A file without images would ask for a range of 1 to 0, so the upper end is kept at 1 or
    // more.
    ImageUpDown->setRange(1, std::max<int>(1, int(ShapeIndex.count)));
    ImageUpDown->setValue(1);
}

void TMainForm::ShowBtnClick() {
    // Cleared here because a stop from an earlier run would still be set. Its address goes to
    // DrawImageAt below, so a stop can reach the drawing while it runs.
    stopFlag = false;
    ClearCanvas();
    ShpForm->show();
    const int k = ImageNumber() - 1;
    // The file is read again on each click, so a head just written in place by the header fixer is
    // the one shown.
    std::vector<uint8_t> file;
    if (!ReadFileBytes(currentFile, file)) {
        forms::ErrorBox("Could not open file " + currentFile, kErrorCaption);
        return;
    }
    // A head must be read and found decodable before its palette and rows are used; otherwise
    // nothing is drawn and the two save buttons keep their state.
    if (!ReadImageHead(file, k) || !HeadIsDecodable(gImageHead)) {
        Memo("No image #" + std::to_string(k + 1));
        return;
    }
    if (gImageHead.left < 0 || gImageHead.top < 0) Memo("#" + std::to_string(k + 1) + " Problem??");
    ChooseDisplayPalette(file, k);
    DecodeImageRows(file, k);
    ShpForm->ClearImageWindow();
    ShpForm->DrawImageAt(0, 0, &stopFlag);
    Memo("cols " + std::to_string(gCanvas.columnsUsed) + ", lines " + std::to_string(gCanvas.rowsUsed));
    WriteBmpBtn->setEnabled(true);
    SaveCollageBtn->setEnabled(true);
}

void TMainForm::WriteBmpBtnClick() {
    Hourglass wait;
    std::string path = forms::ChooseSaveFile(this, "Save Windows Bitmap", bitmapFolder,
                                             "Bitmaps (*.bmp *.BMP);;All files (*)");
    if (path.empty()) return;
    // Only a name without an extension is completed: "tree" becomes "tree.BMP", while "tree.dat"
    // stays.
    if (std::filesystem::path(path).extension().empty()) path += ".BMP";
    bitmapFolder = FolderOf(path);
    ExportImageBmp(path);
}

void TMainForm::LoadBmpBtnClick() {
    Hourglass wait;
    const std::string path =
        forms::ChooseOpenFile(this, "Load BMP from disk", bitmapFolder, "Windows Bitmap (*.bmp *.BMP)");
    if (path.empty()) return;
    // The old bitmap is cleared before the load, so a file that fails to load does not leave the
    // one before it in the window.
    BmpForm->ClearBitmapWindow();
    bitmapFolder = FolderOf(path);
    if (!LoadBitmapFile(path)) return;
    BmpForm->show();
    BmpForm->DrawBitmap();
    CvtBmpBtn->setEnabled(true);
}

void TMainForm::CvtBmpBtnClick() {
    Hourglass wait;
    // The converter calls back to show its result, which keeps the windows out of the conversion
    // code. Only a finished conversion enables replacing and adding, since both need a converted
    // image.
    const bool done = ConvertBitmapToImage([this] {
        ShpForm->show();
        ShpForm->ClearImageWindow();
        ShpForm->DrawImageAt(0, 0);
    });
    if (!done) return;
    InsertBtn->setEnabled(true);
    AddBtn->setEnabled(true);
}

void TMainForm::InsertBtnClick() {
    Hourglass wait;
    ReplaceImage(ImageNumber() - 1);
}

void TMainForm::AddBtnClick() {
    Hourglass wait;
    AppendImage();
}

void TMainForm::LoadPalBtnClick() {
    const std::string path =
        forms::ChooseOpenFile(this, "Load a color palette", folders.work, kPaletteFilter);
    if (path.empty()) return;
    // BasePalette is read first and decides success; only then does WorkingPalette follow, with
    // the label and the settings.
    if (!ReadPaletteText(path, BasePalette)) {
        forms::ErrorBox("Could not open file " + path + ".", kErrorCaption);
        return;
    }
    ReadPaletteText(path, WorkingPalette);
    // The folder is dropped, so at the next start the name is looked for in the work and program
    // folders only.
    settings.startPalette = BareFileName(path);
    PaletteLbl->setText(forms::ToQt(settings.startPalette));
    ViewPalBtn->setEnabled(true);
}

void TMainForm::ShowPaletteBtnClick() {
    ShpForm->ClearImageWindow();
    ShpForm->show();
    // The window is divided into 13 columns and 20 rows, 260 cells for the 254 entries tried.
    // Whole-number division may leave a strip free at the right and at the bottom.
    const int w = ShpForm->picture.width() / 13, h = ShpForm->picture.height() / 20;
    for (int entry = 0; entry <= 253; ++entry) {
        const int cell = PaletteCell(BasePalette, entry);
        // A negative cell means the entry has no place in the grid. Otherwise cell 27 goes to
        // column 27 % 13 = 1 and row 27 / 13 = 2.
        if (cell < 0) continue;
        const Rgb& c = BasePalette[size_t(entry)];
        ShpForm->FillCell(cell % 13 * w, cell / 13 * h, w, h, QColor(c.r, c.g, c.b));
    }
    ShpForm->Refresh();
    SaveCollageBtn->setEnabled(true);
}

// Draws the images from the chosen number on, until the layout is full, the table ends or the user
// stops it. The canvas serves one image at a time and is cleared for each, while ShpForm gathers
// the results.
void TMainForm::CollageBtnClick() {
    stopFlag = false;
    int k = ImageNumber() - 1;
    ClearCanvas();
    ShpForm->ClearImageWindow();
    ShpForm->show();
    std::vector<uint8_t> file;
    if (!ReadFileBytes(currentFile, file)) {
        forms::ErrorBox("Could not open file " + currentFile, kErrorCaption);
        return;
    }
    CollageLayout layout;
    const int count = int(ShapeIndex.count);
    while (k >= 0 && k < count) {
        ClearCanvas();
        if (!ReadImageHead(file, k) || !HeadIsDecodable(gImageHead)) {
            // Not drawn, and it takes no place.
            Memo("No image #" + std::to_string(k + 1));
            ++k;
            continue;
        }
        // An image with a palette of its own uses it unless the full palette is asked for. One
        // without keeps the colours of the image before it; the base palette is set only while the
        // layout is still at its start.
        if (ShapeIndex.paletteOffsets[size_t(k)] >= 1 && !useFullPalette)
            ReadImagePalette(file, k);
        else if (layout.AtStart())
            WorkingPalette = BasePalette;
        DecodeImageRows(file, k);
        // Without this call a click on STOP would wait until the loop had ended, and stopFlag
        // could not change in between. After a stop the pictures already drawn stay, but no
        // closing line is written.
        QCoreApplication::processEvents();
        if (stopFlag) return;
        // Next takes the last row and column, not the size, and is called once for each decoded
        // image. An image it marks as not drawn is left out of the window.
        const CollageLayout::Place p = layout.Next(gImageHead.lastRow, gImageHead.lastColumn);
        if (p.drawn) ShpForm->DrawImageAt(p.x, p.y);
        ++k;
        if (layout.Full()) break;
    }
    if (layout.Full()) --k;
    // When the loop runs through the whole table, k equals count, which is also the number of the
    // last image counted from 1.
    Memo("Last #" + std::to_string(k));
    SaveCollageBtn->setEnabled(true);
}

void TMainForm::SaveImageBtnClick() {
    std::string path = forms::ChooseSaveFile(this, "Save SHP collage as bmp", bitmapFolder,
                                             "Windows Bitmaps (*.bmp *.BMP);;All files (*)");
    if (path.empty()) return;
    if (std::filesystem::path(path).extension().empty()) path += ".BMP";
    bitmapFolder = FolderOf(path);
    const QImage& pic = ShpForm->picture;
    std::vector<Rgb> px(size_t(pic.width()) * size_t(pic.height()));
    for (int y = 0; y < pic.height(); ++y) {
        // Rows of a QImage are padded to four bytes, so the start of each is asked for and not
        // computed. The three bytes taken for a pixel are red, green and blue, so the picture has
        // to be in the RGB888 format.
        const uchar* line = pic.constScanLine(y);
        for (int x = 0; x < pic.width(); ++x)
            px[size_t(y) * size_t(pic.width()) + size_t(x)] = {line[3 * x], line[3 * x + 1], line[3 * x + 2]};
    }
    SaveBmpFile(path, pic.width(), pic.height(), px);
}

void TMainForm::CancelBtnClick() {
    // Only leaves a mark; the running operation ends when it next looks at the flag. The next show
    // or collage clears it.
    stopFlag = true;
}

void TMainForm::HelpBtnClick() {
    forms::ShowMessageBox(
        "Load a shp file, choose an image number and show it; save it as a 24-bit bitmap, edit the "
        "bitmap, load it again and convert it; then replace image # or add it to the end. The result is "
        "written to Bignew.shp beside the shp file.\n\nView collage shows the images from image # on; "
        "Fix Header corrects an image's head in place; Transfer copies images between the files of the "
        "folders source and dest by a script.",
        "Spritewright Help - Features", forms::BoxIcon::Information);
}

void TMainForm::AboutBtnClick() {
    forms::ShowMessageBox("KF Spritewright\nthe shp file editor", "About KF Spritewright",
                          forms::BoxIcon::Information);
}

void TMainForm::KFFixBtnClick() {
    KFFix->show();
    KFFix->raise();
    // Called directly because a window that is already active gets no activation event, and its
    // number and name would stay old.
    KFFix->FormActivate();
}

void TMainForm::TransBtnClick() {
    TransForm->show();
    TransForm->raise();
}

void TMainForm::FormClose() {
    if (settings.flag == 0) return;
    // The order has to agree with the SettingsWindow values by which FormCreate looks the places
    // up; a swap here would give the windows each other's positions.
    const QWidget* windows[5] = {this, BmpForm, ShpForm, KFFix, TransForm};
    for (size_t i = 0; i < 5; ++i)
        settings.places[i] = {windows[i]->x(), windows[i]->y()};
    if (!WriteEditorSettings(folders.settings, settings))
        forms::ErrorBox(
            forms::WithReason("Could not write the settings file " + folders.settings + ".", errno),
            kErrorCaption);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // The places are taken down before the other windows are closed.
    FormClose();
    for (QWidget* w : std::initializer_list<QWidget*>{ShpForm, BmpForm, KFFix, TransForm})
        w->close();
    event->accept();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        HelpBtnClick();
        return;
    }
    // The desktop's quit key, the one way to end the program from the keyboard.
    if (event->key() == Qt::Key_Q && event->modifiers() == Qt::ControlModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The event type is tested before the cast, which holds for key events only. Returning true
    // keeps the memo from handling the key a second time; other keys go on to it, so scrolling
    // still works.
    if (watched == MessageMemo && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 ||
            (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace shapeeditor
