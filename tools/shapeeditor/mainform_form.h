// The shape editor's main window: load a shape file, show, export and import images, convert a
// bitmap into an image and put it into a copy of the file, the collage, the palettes, and the header
// fixer and transfer windows. Its settings file and palette files lie in the editor's folder.
#pragma once

#include <QWidget>
#include <string>

#include "tools/shapeeditor/settings.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QTimer;
class QToolButton;

namespace forms {
class PictureBox;
}

namespace shapeeditor {

class TShpForm;
class TBmpForm;
class TKFFix;
class TTransForm;

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    // folders: where the settings, palettes, work files and the transfer's "source" and "dest" are;
    // startFile: the command line's argument, or empty.
    TMainForm(const EditorFolders& folders, const std::string& startFile, QWidget* parent = nullptr);
    // Everything in one folder.
    TMainForm(const std::string& editorFolder, const std::string& startFile, QWidget* parent = nullptr)
        : TMainForm(EditorFoldersIn(editorFolder), startFile, parent) {}
    ~TMainForm() override;

    QToolButton *LoadShpBtn, *ShowBtn, *WriteBmpBtn, *LoadBmpBtn, *CvtBmpBtn, *InsertBtn, *AddBtn, *TransBtn,
        *CancelBtn, *LoadPalBtn, *ViewPalBtn, *CollageBtn, *SaveCollageBtn, *HelpBtn, *AboutBtn, *KFFixBtn;
    QLabel* ImageLbl;
    QSpinBox* ImageUpDown; // the image number box, counted from 1
    QCheckBox *FullPalCB, *HeaderCB, *KFNoFlashCB;
    QLabel *EditLbl, *PaletteLbl;
    QPlainTextEdit* MessageMemo;
    forms::PictureBox* IntroImage;
    QTimer* Timer1;

    TShpForm* ShpForm;
    TBmpForm* BmpForm;
    TKFFix* KFFix;
    TTransForm* TransForm;

    EditorFolders folders;
    std::string shapeFolder, bitmapFolder;
    std::string currentFile;
    bool stopFlag = false;
    int tickCount = 0;
    EditorSettings settings;

    void Memo(const std::string& line);
    int ImageNumber() const;
    // Loads a shape file as the load button does after its dialog.
    void LoadShapeFile(const std::string& path);

  public slots:
    void FormCreate(const std::string& startFile);
    void IntroImageClick();
    void Timer1Timer();
    void LoadShpBtnClick();
    void ShowBtnClick();
    void WriteBmpBtnClick();
    void LoadBmpBtnClick();
    void CvtBmpBtnClick();
    void InsertBtnClick();
    void AddBtnClick();
    void LoadPalBtnClick();
    void ShowPaletteBtnClick();
    void CollageBtnClick();
    void SaveImageBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();
    void AboutBtnClick();
    void KFFixBtnClick();
    void TransBtnClick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormClose();
};

} // namespace shapeeditor
