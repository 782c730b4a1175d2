// The window as designed: every control at its place, with its caption,
// colour, tab order and initial state.
#include "look/designed_palette.h"
#include "look/focus_ring_style.h"
#include "look/toolkit_pictures.h"
#include "look/valdef_picture.h"
#include "look/window_icon.h"
#include "window/base.h"
#include "window/designed_places.h"
#include "window/hyperfocal_note.h"
#include "window/stored_controls.h"

#include "optics/catalogues.h"

#include <QApplication>
#include <QScreen>

namespace {

// A list's entries as its choice box shows them.
template <typename Entry, std::size_t N> QStringList entryLabels(const Entry (&entries)[N])
{
    QStringList labels;
    for (const Entry& entry : entries)
        labels << QString::fromUtf8(entry.label);
    return labels;
}

// The selections as designed, before the settings file or the defaults apply.
// Creation always replaces them before the window shows, from the file or
// from the defaults, so they were never brought in line with the defaults.
constexpr int kDesignedFormat = 6;     // "6,6 x 8,8 mm [2/3 \"]"
constexpr int kDesignedFocal = 6;      // "18 mm"
constexpr int kDesignedAperture = 5;   // "F/5,6"
constexpr int kDesignedCircleMode = 0; // computed from the format

const QColor kBlack{0, 0, 0};
const QColor kBlue{0, 0, 255};
const QColor kPurple{128, 0, 128};

// A control's member name with its designed place, found as the program
// compiles.
struct PlacedName {
    consteval PlacedName(const char* memberName)
        : name(memberName)
        , place(designedPlace(memberName))
    {
    }
    const char* name;
    QRect place;
};

// Places a control at its designed position inside its parent's client area,
// under its member's name, by which tests and accessibility tools find it.
template <typename Control> Control* place(PlacedName placed, Control* control)
{
    control->setObjectName(QString::fromLatin1(placed.name));
    const bool inGroup = qobject_cast<QGroupBox*>(control->parentWidget()) != nullptr;
    const QPoint origin = inGroup ? kGroupClientOrigin : QPoint(0, 0);
    control->setGeometry(placed.place.translated(origin));
    setTextColour(control, kBlack);
    return control;
}

TEdit* resultBox(QWidget* parent, const QString& name)
{
    auto* box = new TEdit(parent);
    box->setReadOnly(true);
    box->setBackground(clCream);
    box->setAccessibleName(name);
    return box;
}

TEdit* inputBox(QWidget* parent, const QString& name)
{
    auto* box = new TEdit(parent);
    box->setAccessibleName(name);
    return box;
}

// Every control the keyboard reaches shows a focus ring that stands out on
// its colours. The lists have a style of their own that draws it too, which
// their line is not to draw again.
void giveFocusRings(QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool takesFocus = qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control);
        if (takesFocus && !qobject_cast<QComboBox*>(control->parentWidget()))
            control->setStyle(focusRingStyle());
    }
}

} // namespace

void TBase::layOut()
{
    setWindowTitle(QStringLiteral("Profondeur de champ.   Ver 1.6"));
    // A dialog frame: title bar and close box, no minimise, maximise or sizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(680, 348);
    // Its own colours and icon, whatever the desktop's theme; the controls
    // made next take the colours from the window.
    setPalette(designedPalette());
    if (const QIcon icon = windowIconPicture(); !icon.isNull())
        setWindowIcon(icon);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    // Whole-pixel advances, as the designed label widths assume.
    font.setHintingPreference(QFont::PreferFullHinting);
    setFont(font);

    // A line edit first lays its text out in the application's font, before
    // it takes its own: with the window's font there meanwhile, that other
    // font is never loaded (the help page's warning box keeps it).
    const QFont applicationFont = QApplication::font();
    QApplication::setFont(font);
    buildControls();
    QApplication::setFont(applicationFont);
    giveFocusRings(this);
    chainTabOrder();
}

void TBase::buildControls()
{
    Fermer = place("Fermer", new TBitBtn(QStringLiteral("Fermer"), closePicture(), this));
    GroupBox1 = place("GroupBox1", new TGroupBox(QStringLiteral(" Données de départ "), this));
    GroupBox2 = place("GroupBox2", new TGroupBox(QStringLiteral(" Données calculées "), this));
    Aide = place("Aide", new TBitBtn(QStringLiteral("Aide"), helpPicture(), this));
    ValDef = place("ValDef", new TBitBtn(QStringLiteral("Valeurs par défaut"), valDefPicture(), this));
    setTextColour(GroupBox1, kBlue);
    setTextColour(GroupBox2, kBlue);

    buildInputs();
    buildResults();
}

void TBase::buildInputs()
{
    QWidget* group = GroupBox1;
    Label1 = place("Label1", new TLabel(QStringLiteral("Format du capteur :"), group));
    FrmDiff =
        place("FrmDiff", new TLabel(QStringLiteral("Autre Format  (mm) :        L =                     H ="), group));
    FrmDiff->setEnabled(false);
    Label2 = place("Label2", new TLabel(QStringLiteral("Longueur focale de l'objectif :"), group));
    AutreFoc = place("AutreFoc", new TLabel(QStringLiteral("Autre focale (mm) :"), group));
    AutreFoc->setEnabled(false);
    Label3 = place("Label3", new TLabel(QStringLiteral("Ouverture sélectionnée :"), group));
    Label4 = place("Label4", new TLabel(QStringLiteral("Distance du sujet (mètres) :"), group));

    Format = place("Format", new TComboBox(entryLabels(optics::kFormats), 9, group));
    Format->select(kDesignedFormat);
    Format->setAccessibleName(QStringLiteral("Format du capteur"));

    Focale = place("Focale", new TComboBox(entryLabels(optics::kFocals), 12, group));
    Focale->select(kDesignedFocal);
    Focale->setAccessibleName(QStringLiteral("Longueur focale de l'objectif"));

    Ouverture = place("Ouverture", new TComboBox(entryLabels(optics::kApertures), 11, group));
    Ouverture->select(kDesignedAperture);
    Ouverture->setAccessibleName(QStringLiteral("Ouverture sélectionnée"));

    Distance = place("Distance", inputBox(group, QStringLiteral("Distance du sujet (mètres)")));
    FocDiff = place("FocDiff", inputBox(group, QStringLiteral("Autre focale (mm)")));
    FocDiff->setEnabled(false);
    FrmH = place("FrmH", inputBox(group, QStringLiteral("Autre format, L (mm)")));
    FrmV = place("FrmV", inputBox(group, QStringLiteral("Autre format, H (mm)")));

    CalculCoC = place("CalculCoC",
        new TRadioGroup(QStringLiteral(" Cercle de confusion (mm) "),
            {QStringLiteral("Calculé (standard 30 µm pour le 24 x 36)"), QStringLiteral("Imposé"),
                QStringLiteral("Photosite")},
            group));
    CalculCoC->setItemIndex(kDesignedCircleMode);
    CalculCoC->setAccessibleName(QStringLiteral("Cercle de confusion (mm)"));

    CConf = place("CConf", inputBox(group, QStringLiteral("Cercle de confusion imposé (mm)")));
    TaillePhS = place("TaillePhS", inputBox(group, QStringLiteral("Taille du photosite (mm)")));
    CoeffPhS = place("CoeffPhS", inputBox(group, QStringLiteral("Coefficient du photosite")));
    Panel2 = place("Panel2", new TPanel(QStringLiteral("x"), group));
    // Over the radio group's own caption, in the blue of the group boxes.
    Panel1 = place("Panel1", new TPanel(QStringLiteral("Cercle de confusion (mm)"), group));
    setTextColour(Panel1, kBlue);
    limitTextLengths(*this);

    // Each caption goes with the box after it (screen readers take it for the
    // box's label where it says the box's name).
    Label1->setBuddy(Format);
    FrmDiff->setBuddy(FrmH);
    Label2->setBuddy(Focale);
    AutreFoc->setBuddy(FocDiff);
    Label3->setBuddy(Ouverture);
    Label4->setBuddy(Distance);
}

void TBase::buildResults()
{
    QWidget* group = GroupBox2;
    Label5 = place("Label5", new TLabel(QStringLiteral("Hyperfocale * :"), group));
    Label13 = place("Label13", new TLabel(QStringLiteral("Grandissement :"), group));
    Label14 = place("Label14", new TLabel(QStringLiteral("Champ Objet :"), group));
    Label15 = place("Label15", new TLabel(QStringLiteral("x"), group));
    Label6 = place("Label6", new TLabel(QStringLiteral("Zone de netteté :"), group));
    Label7 = place("Label7", new TLabel(QStringLiteral("à"), group));
    Label8 = place("Label8", new TLabel(QStringLiteral("Profondeur de champ :"), group));
    Label9 = place("Label9", new TLabel(QStringLiteral("Cercle de confusion :"), group));
    Label10 = place("Label10", new TLabel(QStringLiteral("Focale équivalente en 24/36 :"), group));
    Label11 = place("Label11", new TLabel(QStringLiteral("Vitesse min pour éviter le flou :"), group));
    Label12 = place("Label12", new TLabel(QStringLiteral("* ") + kHyperfocalNote, group));
    setTextColour(Label12, kPurple);

    HyperFoc = place("HyperFoc", resultBox(group, QStringLiteral("Hyperfocale")));
    Gr = place("Gr", resultBox(group, QStringLiteral("Grandissement")));
    ChObjH = place("ChObjH", resultBox(group, QStringLiteral("Champ Objet, largeur")));
    ChObjV = place("ChObjV", resultBox(group, QStringLiteral("Champ Objet, hauteur")));
    DistMin = place("DistMin", resultBox(group, QStringLiteral("Zone de netteté, de")));
    DistMax = place("DistMax", resultBox(group, QStringLiteral("Zone de netteté, à")));
    Profchamp = place("Profchamp", resultBox(group, QStringLiteral("Profondeur de champ")));
    CercleConf = place("CercleConf", resultBox(group, QStringLiteral("Cercle de confusion")));
    FocEquival = place("FocEquival", resultBox(group, QStringLiteral("Focale équivalente en 24/36")));
    VitesseMin = place("VitesseMin", resultBox(group, QStringLiteral("Vitesse min pour éviter le flou")));

    // Each caption goes with the first box of its line.
    Label5->setBuddy(HyperFoc);
    Label13->setBuddy(Gr);
    Label14->setBuddy(ChObjH);
    Label6->setBuddy(DistMin);
    Label8->setBuddy(Profchamp);
    Label9->setBuddy(CercleConf);
    Label10->setBuddy(FocEquival);
    Label11->setBuddy(VitesseMin);
}

void TBase::chainTabOrder()
{
    // Window: Fermer, GroupBox1, GroupBox2, Aide, ValDef; inside each group
    // box its own order. Qt keeps a single chain for the whole window.
    const std::vector<QWidget*> chain{
        Fermer,
        Format,
        Focale,
        Ouverture,
        Distance,
        FocDiff,
        FrmH,
        FrmV,
        CalculCoC->button(0),
        CalculCoC->button(1),
        CalculCoC->button(2),
        CConf,
        TaillePhS,
        CoeffPhS,
        DistMax,
        HyperFoc,
        DistMin,
        Profchamp,
        CercleConf,
        FocEquival,
        VitesseMin,
        Gr,
        ChObjH,
        ChObjV,
        Aide,
        ValDef,
    };
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void TBase::centreOnScreen()
{
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}
