// The one window of the calculator: its controls, its creation and closing
// sequences and its handlers; it hands the inputs to the calculator and to
// the settings file's store, and shows what comes back.
//
// Its members are defined in:
//   layout.cpp     the controls built and placed as designed, the tab order,
//                  the centring (layOut and what it calls)
//   lifecycle.cpp  the constructor, FormCreate, FormClose, closeEvent
//   handlers.cpp   which control raises which handler (wireEvents), the
//                  handlers, ValeursDefaut
//   calcul.cpp     Calcul and resultBoxes
//   settings.cpp   readSettings, EcritReglages, FinDeSession
// Which control holds which input, and which file line keeps it:
// inputs_table.h.
#pragma once

#include "optics/calculator.h"
#include "settings_file/store.h"
#include "window/controls.h"
#include "window/group_boxes.h"
#include "window/list_control.h"

#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QWidget>

#include <array>
#include <vector>

class QSessionManager;

// Background of the result boxes, and of those of a failed computation zone.
inline const QColor clCream{255, 251, 240};
inline const QColor clFailedZone{255, 128, 64};

class TBase : public QWidget {
public:
    // Builds the controls as designed, then runs the creation sequence (which
    // reads UserCfg.txt from the current directory).
    TBase();

    // Buttons, directly on the window.
    TBitBtn* Fermer;
    TBitBtn* Aide;
    TBitBtn* ValDef;
    TGroupBox* GroupBox1;
    TGroupBox* GroupBox2;

    // Inputs, in GroupBox1.
    TLabel* Label1;
    TLabel* FrmDiff;
    TLabel* Label2;
    TLabel* AutreFoc;
    TLabel* Label3;
    TLabel* Label4;
    TComboBox* Format;
    TComboBox* Focale;
    TComboBox* Ouverture;
    TEdit* Distance;
    TEdit* FocDiff;
    TEdit* FrmH;
    TEdit* FrmV;
    TRadioGroup* CalculCoC;
    TEdit* CConf;
    TEdit* TaillePhS;
    TEdit* CoeffPhS;
    TPanel* Panel2;
    TPanel* Panel1;

    // Results, in GroupBox2.
    TLabel* Label5;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label12;
    TEdit* HyperFoc;
    TEdit* Gr;
    TEdit* ChObjH;
    TEdit* ChObjV;
    TEdit* DistMin;
    TEdit* DistMax;
    TEdit* Profchamp;
    TEdit* CercleConf;
    TEdit* FocEquival;
    TEdit* VitesseMin;

    // Handlers. A nil Sender means the program itself calls the handler: it
    // then only brings the dependent controls in line and does not compute.
    void FormCreate(QObject* Sender);
    // Returns false when the window has to stay open (settings not written).
    bool FormClose(QObject* Sender);
    void FormatChange(QObject* Sender);
    void FocaleChange(QObject* Sender);
    void CalculCoCClick(QObject* Sender);
    void ValDefClick(QObject* Sender);
    void AideClick(QObject* Sender);
    void ValeursDefaut();
    void Calcul();
    // The program is ended from outside (a desktop session's end that cannot
    // ask the user, a termination signal): the settings are written now,
    // since it may then be ended without its closing sequence. Nobody can
    // answer a box then: a failure is told in one line on standard error.
    // Returns whether the settings were saved.
    bool FinDeSession();

private:
    // The computation, its catalogues and the circle it carries over; the
    // window hands it the inputs and shows what comes back.
    optics::Calculator calculator;

public:
    // The calculator's catalogues, one element per entry of their choice box,
    // built with it.
    std::vector<long double>& LargeurCapteur = calculator.catalogues.widths;
    std::vector<long double>& HauteurCapteur = calculator.catalogues.heights;
    std::vector<long double>& DiagCapteur = calculator.catalogues.diagonals;
    std::vector<long double>& ValeurFocale = calculator.catalogues.focals;
    std::vector<long double>& ValeurOuverture = calculator.catalogues.apertures;
    int& IndexAutreFormat = calculator.catalogues.otherFormatIndex;
    int& Index24x36 = calculator.catalogues.fullFrameIndex;

    // The last computed quantities: each keeps its value until a computation
    // works it out again. The circle is the calculator's own, since it stays
    // in use while no circle mode is chosen.
    long double FocaleMm = 0;
    long double& CercleMm = calculator.carried.circleMm;
    long double HyperM = 0;
    long double DistanceM = 0;
    long double LoinM = 0;
    long double ProcheM = 0;

    // The ten result boxes.
    std::array<TEdit*, 10> resultBoxes() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Layout: the window and its controls as designed.
    void layOut();
    void buildControls();
    void buildInputs();
    void buildResults();
    void chainTabOrder();
    void centreOnScreen();

    // Which control raises which handler.
    void wireEvents();

    // Settings file: the inputs restored from it, or the defaults where it
    // stops; writing throws a std::runtime_error whose what() is the sentence
    // that says why, in UTF-8, when the file cannot be written (the store's
    // settings_file::SaveFailure, or an override's own).
    void readSettings();
    virtual void EcritReglages();
    // The desktop session ends (log-off, shutdown): the settings are written
    // now. On Windows a failure is told as at a close, the session's end held
    // meanwhile (session_end_windows.cpp); elsewhere as by FinDeSession.
    void sessionEnds(QSessionManager& manager);

    bool Occupe = false;
    // The settings file, and what was under its name at creation: the save
    // keeps a file this program did not write before replacing it.
    settings_file::Store Reglages{QStringLiteral("UserCfg.txt")};
    char SeparateurSauve = '.';
};
