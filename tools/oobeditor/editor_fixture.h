// The editor's state fresh for a test, in a temporary game folder with an empty OOB folder; message
// boxes and pick lists are answered from queues.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/messages.h"
#include "testkit/testkit.h"
#include "tools/oobeditor/editor.h"
#include "tools/oobeditor/names.h"
#include "tools/oobeditor/oobfile.h"
#include "tools/oobeditor/picklist.h"

namespace oobeditor {

class EditorFixture {
  public:
    EditorFixture() {
        ResetEditor();
        folder.Write("game data/oobs/.keep", std::string());
        gameFolder = folder.Path();
        oobFolder = folder.Path() + "/game data/oobs";
        for (int n = 1; n <= 99; ++n)
            NationNames[size_t(n)] = "Nation " + std::to_string(n);
        for (int c = 0; c <= 255; ++c)
            UnitClassNames[size_t(c)] = "Class " + std::to_string(c);
    }

    // The tables as they stand are the loaded file of the nation, shown on a record page.
    void Attach(int nation, int page) {
        loadedNation = uint16_t(nation);
        fileLoaded = true;
        mainWindow.recordTabs = true;
        ViewerChange(page);
    }

    // Writes the tables, packed into an image of zeros, as the nation's file.
    void PutNationFile(int nation) const {
        const OobImage kept = gImage;
        gImage = OobImage{};
        gImage.bytesRead = kOobFileSize;
        PackWeapons();
        PackUnits();
        PackFormations();
        folder.Write("game data/oobs/" + NationFileName(nation), gImage.bytes);
        gImage = kept;
    }
    std::vector<uint8_t> NationFile(int nation) const {
        const std::string s = folder.Read("game data/oobs/" + NationFileName(nation));
        return std::vector<uint8_t>(s.begin(), s.end());
    }

    // The texts of the boxes shown, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes.Shown())
            out.push_back(b.text);
        return out;
    }

    testkit::TempGameFolder folder;
    forms::ScriptedMessageBoxes boxes;
    ScriptedPicks picks;
};

} // namespace oobeditor
