// Where each control of the window stands as designed: left and top inside
// its parent's client area (a group box's starts at kGroupClientOrigin), then
// width and height. The layout places every control from here, and the tests
// check the window against it.
#pragma once

#include <QRect>

#include <string_view>

struct DesignedPlace {
    std::string_view name;
    QRect place;
};

inline constexpr DesignedPlace kDesignedPlaces[] = {
    // On the window.
    {"Fermer", {591, 310, 75, 26}},
    {"GroupBox1", {10, 8, 318, 326}},
    {"GroupBox2", {336, 8, 335, 290}},
    {"Aide", {344, 310, 75, 26}},
    {"ValDef", {433, 310, 144, 26}},

    // In GroupBox1, the inputs.
    {"Label1", {12, 3, 107, 16}},
    {"FrmDiff", {12, 32, 236, 16}},
    {"Label2", {12, 60, 160, 16}},
    {"AutreFoc", {12, 92, 104, 16}},
    {"Label3", {12, 122, 134, 16}},
    {"Label4", {12, 152, 153, 16}},
    {"Format", {172, 0, 131, 23}},
    {"Focale", {172, 57, 130, 23}},
    {"Ouverture", {173, 119, 130, 23}},
    {"Distance", {230, 148, 73, 23}},
    {"FocDiff", {230, 87, 73, 23}},
    {"FrmH", {172, 28, 51, 23}},
    {"FrmV", {252, 28, 51, 23}},
    {"CalculCoC", {4, 176, 304, 126}},
    {"CConf", {116, 234, 73, 23}},
    {"TaillePhS", {116, 266, 73, 23}},
    {"CoeffPhS", {220, 266, 32, 23}},
    {"Panel2", {198, 266, 15, 23}},
    {"Panel1", {12, 173, 154, 19}},

    // In GroupBox2, the results.
    {"Label5", {9, 9, 80, 16}},
    {"Label13", {9, 39, 93, 16}},
    {"Label14", {9, 69, 80, 16}},
    {"Label15", {237, 69, 6, 16}},
    {"Label6", {9, 99, 92, 16}},
    {"Label7", {237, 99, 8, 16}},
    {"Label8", {8, 129, 126, 16}},
    {"Label9", {9, 159, 117, 16}},
    {"Label10", {9, 196, 161, 16}},
    {"Label11", {9, 219, 168, 16}},
    {"Label12", {4, 247, 311, 16}},
    {"HyperFoc", {150, 6, 80, 23}},
    {"Gr", {150, 36, 80, 23}},
    {"ChObjH", {150, 66, 80, 23}},
    {"ChObjV", {250, 66, 76, 23}},
    {"DistMin", {150, 96, 80, 23}},
    {"DistMax", {250, 96, 76, 23}},
    {"Profchamp", {150, 126, 80, 23}},
    {"CercleConf", {150, 156, 80, 23}},
    {"FocEquival", {206, 186, 72, 23}},
    {"VitesseMin", {206, 216, 72, 23}},
};

// The designed place of the control of that name. Looked up as the program
// compiles: a name missing from the table does not build.
consteval QRect designedPlace(std::string_view name)
{
    for (const DesignedPlace& entry : kDesignedPlaces)
        if (entry.name == name)
            return entry.place;
    throw "no designed place under this name";
}
