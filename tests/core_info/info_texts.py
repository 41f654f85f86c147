#!/usr/bin/env python3
"""Writes the info files of Kvr_ad, resources/home/KVR_INFO.ENG and KVR_INFO.GER.

Each entry is a help tag (FormTag + ItemTag) with a title and one text line in each language;
"¤" breaks the text into lines, two of them give an empty line. The files are written sorted by
tag, in Windows-1252 with CR LF, the format the info window reads.

Run from the repository's top directory:  python3 tests/core_info/info_texts.py
"""
import os
import sys

B = "¤"

# tag: (English title, English text, German title, German text)
E = {}


def entry(tag, title_en, text_en, title_de, text_de):
    assert len(tag) == 8 and tag.isdigit(), tag
    assert tag not in E, tag
    E[tag] = (title_en, text_en, title_de, text_de)


# ---- main bar KVR_CTR (0101) ---------------------------------------------------------------
entry("01010248", "KVR - the Main Bar",
      "Every work of KVR starts from this bar. Its icons open, from left to right: the measuring "
      "stations, the competitors and their results, the measure data of the flights and the "
      "detailed results of the station pairs; the list of contests (Delete), the data of the "
      "current contest (Enter) and a new contest (Insert); the contest monitor; the printing of "
      "the station data and the result list; the settings (F5) and this help (F1); hiding KVR "
      "(Alt+Esc) and ending it (Alt+F4)." + B + B +
      "Point at an icon to read its name in the info panel. Without a mouse, Ctrl+Tab moves the "
      "pointer from icon to icon and Ctrl+Enter runs the icon under it; Shift+Tab passes the "
      "keyboard to the open work windows. Alt with the arrow keys moves the bar.",
      "KVR - die HauptLeiste",
      "Jede Arbeit mit KVR beginnt in dieser Leiste. Ihre Symbole öffnen von links nach rechts: "
      "die MeßStationen, die Wettkämpfer mit ihren Ergebnissen, die MeßDaten der Flüge und die "
      "genauen Ergebnisse der StationsPaare; die Liste der Wettbewerbe (Entf), die Daten des "
      "aktuellen Wettbewerbs (Enter) und einen neuen Wettbewerb (Einfg); den WettbewerbsMonitor; "
      "den Druck der StationsDaten und der ErgebnisListe; die Einstellungen (F5) und diese Hilfe "
      "(F1); das Ausblenden (Alt+Esc) und das Beenden von KVR (Alt+F4)." + B + B +
      "Zeigen Sie auf ein Symbol, um seinen Namen im InfoFeld zu lesen. Ohne Maus führt Strg+Tab "
      "den MausZeiger von Symbol zu Symbol, und Strg+Enter startet das Symbol unter ihm; "
      "Umschalt+Tab gibt die Tastatur an die offenen ArbeitsFenster weiter. Alt mit den "
      "PfeilTasten verschiebt die Leiste.")

# ---- settings window KVR_SET (0102) --------------------------------------------------------
entry("01020248", "KVR-Settings",
      "Here You choose how the lists of the work windows look, in which language messages, "
      "printouts and help texts appear, and where the database is kept." + B +
      "The preview list shows the three settings of the lists: the text of the rows, the "
      "background and the selection frame. Choose a row, pick its colour in the palette and "
      "switch bold text or the double frame with Space." + B +
      "Enter saves the settings, Esc leaves everything as it was.",
      "KVR-Einstellungen",
      "Hier legen Sie fest, wie die Listen der ArbeitsFenster aussehen, in welcher Sprache "
      "Meldungen, Ausdrucke und HilfeTexte erscheinen und wo die Datenbank liegt." + B +
      "Die VorschauListe zeigt die drei Einstellungen der Listen: die Schrift der Zeilen, den "
      "Hintergrund und den AuswahlRahmen. Wählen Sie eine Zeile, suchen Sie ihre Farbe in der "
      "Palette aus und schalten Sie Fettschrift oder den doppelten Rahmen mit der LeerTaste." + B +
      "Enter speichert die Einstellungen, Esc läßt alles, wie es war.")
entry("01020501", "Preview of the Lists",
      "The three rows stand for the text of the rows, the background and the selection frame of "
      "every drawn list. Select a row with the mouse or with Up and Down, then choose its colour "
      "in the palette with the mouse or with Left and Right. Space switches bold text or the "
      "double frame. The preview changes at once, the work windows when You save.",
      "Vorschau der Listen",
      "Die drei Zeilen stehen für die Schrift der Zeilen, den Hintergrund und den AuswahlRahmen "
      "aller gezeichneten Listen. Wählen Sie eine Zeile mit der Maus oder mit den PfeilTasten "
      "nach oben und unten, dann ihre Farbe in der Palette mit der Maus oder mit links und "
      "rechts. Die LeerTaste schaltet Fettschrift oder den doppelten Rahmen. Die Vorschau ändert "
      "sich sofort, die ArbeitsFenster beim Speichern.")
entry("01020600", "DataBase",
      "All contests with their stations, competitors and flights are kept in one database, a "
      "directory of table files. The field Directory names it, Version shows the kind of "
      "database.",
      "Datenbank",
      "Alle Wettbewerbe mit ihren Stationen, Wettkämpfern und Flügen stehen in einer Datenbank, "
      "einem Verzeichnis von TabellenDateien. Das Feld Verzeichnis nennt es, Version zeigt die "
      "Art der Datenbank.")
entry("01020601", "Directory of the DataBase",
      "Type the directory in which KVR keeps its tables. An empty field means the directory DATA "
      "in the home directory of KVR. A floppy disk (A: or B:) is refused. When You save a new "
      "directory, KVR checks it, creates the tables that are missing and works with the database "
      "there from then on.",
      "Verzeichnis der Datenbank",
      "Geben Sie das Verzeichnis ein, in dem KVR seine Tabellen führt. Ein leeres Feld bedeutet "
      "das Verzeichnis DATA im HeimatVerzeichnis von KVR. Eine Diskette (A: oder B:) wird "
      "abgelehnt. Speichern Sie ein neues Verzeichnis, prüft KVR es, legt fehlende Tabellen an "
      "und arbeitet von da an mit der Datenbank dort.")
entry("01020602", "Version of the DataBase",
      "Shows the kind of database KVR connects to. It cannot be changed here.",
      "Version der Datenbank",
      "Zeigt die Art der Datenbank, mit der KVR arbeitet. Sie kann hier nicht geändert werden.")
entry("01020603", "Language",
      "Choose the language of messages, printouts and help texts. There is one code for every "
      "info file in the home directory of KVR, for example ENG or GER. Select it with the mouse, "
      "or with Left, Right, Home and End; it takes effect when You save.",
      "Sprache",
      "Wählen Sie die Sprache der Meldungen, Ausdrucke und HilfeTexte. Für jede InfoDatei im "
      "HeimatVerzeichnis von KVR gibt es ein Kürzel, zum Beispiel ENG oder GER. Wählen Sie es "
      "mit der Maus oder mit links, rechts, Pos1 und Ende; es gilt nach dem Speichern.")
entry("01020699", "Settings of DataBase and Language",
      "The lower half of the window holds the directory of the database and the language of KVR. "
      "Click a title or a field caption to read more about it.",
      "Einstellungen von Datenbank und Sprache",
      "Die untere Hälfte des Fensters enthält das Verzeichnis der Datenbank und die Sprache von "
      "KVR. Klicken Sie auf einen Titel oder eine FeldBeschriftung, um mehr darüber zu lesen.")
entry("01020701", "Bold Text and Double Frame",
      "Click the label, or press Space in the preview list, to switch the bold text of the rows, "
      "or the double line of the selection frame, on and off.",
      "Fettschrift und doppelter Rahmen",
      "Klicken Sie auf die Beschriftung oder drücken Sie die LeerTaste in der VorschauListe, um "
      "die Fettschrift der Zeilen oder die doppelte Linie des AuswahlRahmens ein- und "
      "auszuschalten.")

# ---- contest list CNT_LST (0111) -----------------------------------------------------------
entry("01110101", "Header of the List of Contests",
      "Drag the header with the left mouse button to move the window, or press Alt with the "
      "arrow keys.",
      "Titel der WettbewerbsListe",
      "Ziehen Sie den Titel mit der linken MausTaste, um das Fenster zu verschieben, oder drücken "
      "Sie Alt mit den PfeilTasten.")
entry("01110248", "List of Contests",
      "All contests stored in the database, in the order of their dates. Select a contest and "
      "load it with Enter, a double click or the load icon: its stations, competitors and flights "
      "then fill the work windows." + B +
      "The other icons delete the selected contest with all its data (Delete, after a question), "
      "export it to a contest data file and import a contest data file. Esc closes the list and "
      "keeps the current contest.",
      "Liste der Wettbewerbe",
      "Alle Wettbewerbe der Datenbank in der Reihenfolge ihrer Daten. Wählen Sie einen "
      "Wettbewerb und laden Sie ihn mit Enter, einem DoppelKlick oder dem LadeSymbol: seine "
      "Stationen, Wettkämpfer und Flüge füllen dann die ArbeitsFenster." + B +
      "Die anderen Symbole löschen den gewählten Wettbewerb mit allen Daten (Entf, nach einer "
      "Rückfrage), exportieren ihn in eine WettbewerbsDatei und importieren eine "
      "WettbewerbsDatei. Esc schließt die Liste und behält den aktuellen Wettbewerb.")

# ---- contest import CNT_IMP (0112) ---------------------------------------------------------
entry("01120248", "Import of Contest Data",
      "Lists the contest data files of the directory named above the list. Select a file and "
      "import its contest with Enter, a double click or the import icon: the contest is added to "
      "the database and becomes the current contest. Delete, or the delete icon, removes the "
      "selected file after a question." + B +
      "Type another directory into the box and press Enter to list its files.",
      "Import von WettbewerbsDaten",
      "Zeigt die WettbewerbsDateien des Verzeichnisses über der Liste. Wählen Sie eine Datei und "
      "importieren Sie ihren Wettbewerb mit Enter, einem DoppelKlick oder dem ImportSymbol: der "
      "Wettbewerb kommt in die Datenbank und wird der aktuelle. Entf oder das LöschSymbol "
      "entfernt die gewählte Datei nach einer Rückfrage." + B +
      "Geben Sie ein anderes Verzeichnis in das Feld ein und drücken Sie Enter, um seine Dateien "
      "zu sehen.")
entry("01120249", "No Contest Data Files",
      "The directory holds no contest data file. Type the directory that holds Your files into "
      "the box above the list and press Enter, or close the window with Esc.",
      "Keine WettbewerbsDateien",
      "Das Verzeichnis enthält keine WettbewerbsDatei. Geben Sie das Verzeichnis mit Ihren "
      "Dateien in das Feld über der Liste ein und drücken Sie Enter, oder schließen Sie das "
      "Fenster mit Esc.")
entry("01120601", "Directory of the Contest Data Files",
      "Type the directory in which to look for contest data files and press Enter; the list then "
      "shows the files found there. A: stands for the floppy disk.",
      "Verzeichnis der WettbewerbsDateien",
      "Geben Sie das Verzeichnis ein, in dem nach WettbewerbsDateien gesucht werden soll, und "
      "drücken Sie Enter; die Liste zeigt dann die Dateien, die dort stehen. A: steht für die "
      "Diskette.")

# ---- contest editor CNT_EDT (0121) ---------------------------------------------------------
NAME_RULE_EN = ("A name contains no digits and none of the characters / : ; + > < = ( ) { } "
                "@.")
NAME_RULE_DE = ("Ein Name enthält keine Ziffern und keines der Zeichen / : ; + > < = ( ) { } "
                "@.")
entry("01210248", "Contest Data",
      "Here You type the data of a new contest or change those of the current one: its title, "
      "location, date and category, the director of the contest and the president of the jury. "
      "Title, date and category must be filled; title, location, date and category together must "
      "differ from every other stored contest." + B +
      "Enter or the save icon stores the data, Esc closes the window without storing. Click a "
      "caption, or press F1 in a field, for help on that field.",
      "WettbewerbsDaten",
      "Hier geben Sie die Daten eines neuen Wettbewerbs ein oder ändern die des aktuellen: "
      "Titel, Ort, Datum und Klasse, den WettbewerbsLeiter und den JuryPräsidenten. Titel, Datum "
      "und Klasse müssen ausgefüllt sein; Titel, Ort, Datum und Klasse zusammen müssen sich von "
      "jedem anderen gespeicherten Wettbewerb unterscheiden." + B +
      "Enter oder das SpeicherSymbol speichert die Daten, Esc schließt das Fenster, ohne zu "
      "speichern. Klicken Sie auf eine Beschriftung oder drücken Sie F1 in einem Feld, um Hilfe "
      "zu diesem Feld zu erhalten.")
entry("01210601", "Title of Contest",
      "The name of the contest. It appears in the main bar, on the result list and on the "
      "monitor, and it must not be empty.",
      "Titel des Wettbewerbs",
      "Der Name des Wettbewerbs. Er erscheint in der HauptLeiste, auf der ErgebnisListe und auf "
      "dem Monitor und darf nicht leer sein.")
entry("01210602", "Location of Contest",
      "The place where the contest is flown, for example the name of the airfield. It is printed "
      "on the result list.",
      "Ort des Wettbewerbs",
      "Der Ort, an dem der Wettbewerb geflogen wird, zum Beispiel der Name des Flugplatzes. Er "
      "wird auf der ErgebnisListe gedruckt.")
entry("01210603", "Date of Contest",
      "The day of the contest as day.month.year, for example 14.6.2025. A blank empties the "
      "field. The date must not be empty.",
      "Datum des Wettbewerbs",
      "Der Tag des Wettbewerbs als Tag.Monat.Jahr, zum Beispiel 14.6.2025. Ein LeerZeichen leert "
      "das Feld. Das Datum darf nicht leer sein.")
entry("01210604", "Category of Contest",
      "The category of the models flown in this contest, for example S1A. It is shown behind the "
      "title and must not be empty.",
      "Klasse des Wettbewerbs",
      "Die Klasse der Modelle dieses Wettbewerbs, zum Beispiel S1A. Sie steht hinter dem Titel "
      "und darf nicht leer sein.")
entry("01210605", "Director of Contest",
      "The name of the director of the contest, printed on the result list. " + NAME_RULE_EN,
      "WettbewerbsLeiter",
      "Der Name des WettbewerbsLeiters, der auf der ErgebnisListe gedruckt wird. " + NAME_RULE_DE)
entry("01210606", "Jury President",
      "The name of the president of the jury, printed on the result list. " + NAME_RULE_EN,
      "JuryPräsident",
      "Der Name des JuryPräsidenten, der auf der ErgebnisListe gedruckt wird. " + NAME_RULE_DE)
entry("01210621", "Title of Contest - not accepted",
      "The title could not be taken as it was typed. Type the name of the contest again; it must "
      "not be empty.",
      "Titel des Wettbewerbs - nicht angenommen",
      "Der Titel konnte so nicht übernommen werden. Geben Sie den Namen des Wettbewerbs noch "
      "einmal ein; er darf nicht leer sein.")
entry("01210622", "Location of Contest - not accepted",
      "The location could not be taken as it was typed. Type the place of the contest again.",
      "Ort des Wettbewerbs - nicht angenommen",
      "Der Ort konnte so nicht übernommen werden. Geben Sie den Ort des Wettbewerbs noch einmal "
      "ein.")
entry("01210623", "Date of Contest - no valid date",
      "The text in the field is no date. Type the day, the month and the year separated by "
      "points, for example 14.6.2025 or 14.6.25, or as 2025-06-14.",
      "Datum des Wettbewerbs - kein gültiges Datum",
      "Der Text im Feld ist kein Datum. Geben Sie Tag, Monat und Jahr durch Punkte getrennt ein, "
      "zum Beispiel 14.6.2025 oder 14.6.25, oder als 2025-06-14.")
entry("01210624", "Category of Contest - not accepted",
      "The category could not be taken as it was typed. Type the category again, for example "
      "S1A; it must not be empty.",
      "Klasse des Wettbewerbs - nicht angenommen",
      "Die Klasse konnte so nicht übernommen werden. Geben Sie die Klasse noch einmal ein, zum "
      "Beispiel S1A; sie darf nicht leer sein.")
entry("01210625", "Director of Contest - invalid Name",
      NAME_RULE_EN + " Correct the name; the red text turns black when the field is left with a "
      "valid name.",
      "WettbewerbsLeiter - ungültiger Name",
      NAME_RULE_DE + " Verbessern Sie den Namen; die rote Schrift wird schwarz, sobald das Feld "
      "mit einem gültigen Namen verlassen wird.")
entry("01210626", "Jury President - invalid Name",
      NAME_RULE_EN + " Correct the name; the red text turns black when the field is left with a "
      "valid name.",
      "JuryPräsident - ungültiger Name",
      NAME_RULE_DE + " Verbessern Sie den Namen; die rote Schrift wird schwarz, sobald das Feld "
      "mit einem gültigen Namen verlassen wird.")
entry("01210699", "Field of the Contest Data",
      "Each field holds one value of the contest. A value shown red was not accepted when its "
      "field was left; saving stops there with a message.",
      "Feld der WettbewerbsDaten",
      "Jedes Feld enthält einen Wert des Wettbewerbs. Ein roter Wert wurde beim Verlassen seines "
      "Feldes nicht angenommen; das Speichern hält dort mit einer Meldung an.")

# ---- stations window STC_CTR (0201) --------------------------------------------------------
entry("02010248", "Measuring Stations",
      "The measuring stations of the current contest, one row per station, numbered around the "
      "launch site. Select a station with the mouse or the arrow keys." + B +
      "The icons: view the launch site in three dimensions (F4), edit the selected station "
      "(Enter or a double click), add a station (Insert), remove the selected station (Delete), "
      "print the station data (Ctrl+P) and set the error tolerances of the contest (F5). The "
      "panel below the list shows the total horizontal error of the set-up." + B +
      "Alt with + and - changes the number of rows, Shift+Tab goes to the next work window, Esc "
      "closes this one. Click a column caption for help on that column.",
      "MeßStationen",
      "Die MeßStationen des aktuellen Wettbewerbs, eine Zeile je Station, rund um den "
      "StartPlatz numeriert. Wählen Sie eine Station mit der Maus oder den PfeilTasten." + B +
      "Die Symbole: den StartPlatz dreidimensional ansehen (F4), die gewählte Station bearbeiten "
      "(Enter oder DoppelKlick), eine Station hinzufügen (Einfg), die gewählte Station entfernen "
      "(Entf), die StationsDaten drucken (Strg+P) und die FehlerToleranzen des Wettbewerbs "
      "einstellen (F5). Das Feld unter der Liste zeigt den horizontalen GesamtFehler des "
      "Aufbaus." + B +
      "Alt mit + und - ändert die Zahl der Zeilen, Umschalt+Tab geht zum nächsten "
      "ArbeitsFenster, Esc schließt dieses. Klicken Sie auf eine SpaltenÜberschrift, um Hilfe "
      "zu dieser Spalte zu erhalten.")
STATION_COLUMNS = [
    ("Nr - Number of Station",
     "The number of the station. The stations are numbered 1, 2, 3 ... around the launch site; "
     "each one measures the angles to its left and right neighbours.",
     "Nr - Nummer der Station",
     "Die Nummer der Station. Die Stationen sind rund um den StartPlatz mit 1, 2, 3 ... "
     "numeriert; jede mißt die Winkel zu ihren linken und rechten Nachbarn."),
    ("Type - Instrument Type",
     "The name of the type of instrument the station measures with. Stations of one type share "
     "its scales.",
     "Type - InstrumentenTyp",
     "Der Name des InstrumentenTyps, mit dem die Station mißt. Stationen eines Typs haben "
     "dieselben Skalen."),
    ("Hrct - Horizontal Right Angle",
     "The units of the horizontal scale in one right angle: 90 for degrees, 100 for gon.",
     "Hrct - Rechter Winkel horizontal",
     "Die Einheiten der horizontalen Skala in einem rechten Winkel: 90 für Grad, 100 für Gon."),
    ("Hacc - Horizontal Accuracy",
     "The finest step to which the horizontal scale of the instrument can be read, in its "
     "units.",
     "Hacc - Genauigkeit horizontal",
     "Der feinste Schritt, auf den die horizontale Skala des Instruments abgelesen werden kann, "
     "in ihren Einheiten."),
    ("Vrct - Vertical Right Angle",
     "The units of the vertical scale in one right angle: 90 for degrees, 100 for gon.",
     "Vrct - Rechter Winkel vertikal",
     "Die Einheiten der vertikalen Skala in einem rechten Winkel: 90 für Grad, 100 für Gon."),
    ("Vacc - Vertical Accuracy",
     "The finest step to which the vertical scale of the instrument can be read, in its units.",
     "Vacc - Genauigkeit vertikal",
     "Der feinste Schritt, auf den die vertikale Skala des Instruments abgelesen werden kann, "
     "in ihren Einheiten."),
    ("Hlft - Angle to the Left Neighbour",
     "The horizontal angle the station measured to its left neighbour station, in the units of "
     "its horizontal scale.",
     "Hlft - Winkel zum linken Nachbarn",
     "Der horizontale Winkel, den die Station zu ihrer linken NachbarStation gemessen hat, in "
     "den Einheiten ihrer horizontalen Skala."),
    ("Hrgt - Angle to the Right Neighbour",
     "The horizontal angle the station measured to its right neighbour station, in the units of "
     "its horizontal scale.",
     "Hrgt - Winkel zum rechten Nachbarn",
     "Der horizontale Winkel, den die Station zu ihrer rechten NachbarStation gemessen hat, in "
     "den Einheiten ihrer horizontalen Skala."),
    ("Vlnc - Vertical Angle to the Launch Point",
     "The vertical angle at which the station sees the launch point, in the units of its "
     "vertical scale.",
     "Vlnc - Vertikaler Winkel zum StartPunkt",
     "Der vertikale Winkel, unter dem die Station den StartPunkt sieht, in den Einheiten ihrer "
     "vertikalen Skala."),
    ("Dlnc - Distance to the Launch Point",
     "The horizontal distance from the station to the launch point, in metres.",
     "Dlnc - Entfernung zum StartPunkt",
     "Die horizontale Entfernung der Station zum StartPunkt in Metern."),
]
for n, (te, xe, td, xd) in enumerate(STATION_COLUMNS, start=11):
    entry("020105%02d" % n, te, xe, td, xd)
entry("02010599", "Column of the Station List",
      "Each column shows one value of the stations. Click a caption to read about it; the values "
      "are changed in the station editor (Enter).",
      "Spalte der StationsListe",
      "Jede Spalte zeigt einen Wert der Stationen. Klicken Sie auf eine Überschrift, um darüber "
      "zu lesen; geändert werden die Werte im StationsEditor (Enter).")
entry("02010701", "Total Horizontal Error",
      "The angles that the stations measured to their neighbours close a full circle around the "
      "launch site when the set-up is right. The panel shows by how much they miss it. A large "
      "error points to a wrongly read or typed angle: check Hlft and Hrgt of the stations.",
      "Horizontaler GesamtFehler",
      "Die Winkel, die die Stationen zu ihren Nachbarn gemessen haben, schließen bei richtigem "
      "Aufbau einen vollen Kreis um den StartPlatz. Das Feld zeigt, um wieviel sie ihn "
      "verfehlen. Ein großer Fehler deutet auf einen falsch abgelesenen oder eingegebenen Winkel: "
      "prüfen Sie Hlft und Hrgt der Stationen.")

# ---- error tolerances STC_ERR (0211) -------------------------------------------------------
entry("02110248", "Error Tolerances",
      "The five tolerances decide which station pairs and which flights of the contest are "
      "valid. Each value has at most two digits. When flights have already been calculated, "
      "saving asks whether every flight shall be calculated again with the new values." + B +
      "Enter or the save icon stores the tolerances, Esc closes the window without storing.",
      "FehlerToleranzen",
      "Die fünf Toleranzen entscheiden, welche StationsPaare und welche Flüge des Wettbewerbs "
      "gültig sind. Jeder Wert hat höchstens zwei Ziffern. Sind schon Flüge berechnet, fragt "
      "das Speichern, ob alle Flüge mit den neuen Werten neu berechnet werden sollen." + B +
      "Enter oder das SpeicherSymbol speichert die Toleranzen, Esc schließt das Fenster, ohne "
      "zu speichern.")
TOLERANCES = [
    ("Maximum Difference in Horizontal Angles",
     "A station pair counts as valid only when the horizontal error of its bearings, in the "
     "units of the instruments, is at most this value.",
     "Größte Abweichung der HorizontalWinkel",
     "Ein StationsPaar gilt nur dann, wenn der horizontale Fehler seiner Peilungen, in den "
     "Einheiten der Instrumente, höchstens diesen Wert hat."),
    ("Maximum Difference in Vertical Angles",
     "A station pair counts as valid only when the vertical error of its bearings, in the units "
     "of the instruments, is at most this value.",
     "Größte Abweichung der VertikalWinkel",
     "Ein StationsPaar gilt nur dann, wenn der vertikale Fehler seiner Peilungen, in den "
     "Einheiten der Instrumente, höchstens diesen Wert hat."),
    ("Minimum Number of valid Pairs",
     "A flight with fewer valid station pairs than this number is given TL, track lost.",
     "Kleinste Zahl gültiger Paare",
     "Ein Flug mit weniger gültigen StationsPaaren als dieser Zahl erhält TL, Spur verloren."),
    ("Pairs to leave out Minimum and Maximum",
     "From this number of valid pairs on, the highest and the lowest pair are left out of the "
     "mean altitude of the flight.",
     "Paare zum Weglassen von Minimum und Maximum",
     "Ab dieser Zahl gültiger Paare bleiben das höchste und das niedrigste Paar bei der "
     "mittleren Höhe des Fluges unberücksichtigt."),
    ("Maximum Difference of Heights in Percent",
     "A flight whose pair heights differ from its altitude by more than this per cent on the "
     "average is given NC, not conforming.",
     "Größte Abweichung der Höhen in Prozent",
     "Ein Flug, dessen PaarHöhen im Mittel um mehr als diese Prozent von seiner Höhe abweichen, "
     "erhält NC, nicht konform."),
]
for n, (te, xe, td, xd) in enumerate(TOLERANCES, start=1):
    entry("021106%02d" % n, te, xe, td, xd)
    entry("021106%02d" % (n + 20), te + " - invalid",
          "The field takes a whole number of at most two digits and must not be empty. " + xe,
          td + " - ungültig",
          "Das Feld nimmt eine ganze Zahl mit höchstens zwei Ziffern und darf nicht leer sein. "
          + xd)
entry("02110699", "Field of the Error Tolerances",
      "Each field holds one tolerance of the contest, a whole number of at most two digits.",
      "Feld der FehlerToleranzen",
      "Jedes Feld enthält eine Toleranz des Wettbewerbs, eine ganze Zahl mit höchstens zwei "
      "Ziffern.")

# ---- station editor STC_EDT (0221) ---------------------------------------------------------
entry("02210248", "Station Data",
      "Here You type the data of a new measuring station or change those of the selected one. "
      "Every field must be filled. The first icon copies the type and scales of an instrument "
      "that is already stored (F2), the second one draws the launch site with the typed values "
      "to check the bearings (F4)." + B +
      "Enter or the save icon stores the station, Esc closes the window without storing. When "
      "the change moves the station, flights already calculated can be calculated again.",
      "StationsDaten",
      "Hier geben Sie die Daten einer neuen MeßStation ein oder ändern die der gewählten. Jedes "
      "Feld muß ausgefüllt sein. Das erste Symbol übernimmt Typ und Skalen eines schon "
      "gespeicherten Instruments (F2), das zweite zeichnet den StartPlatz mit den eingegebenen "
      "Werten, um die Peilungen zu prüfen (F4)." + B +
      "Enter oder das SpeicherSymbol speichert die Station, Esc schließt das Fenster, ohne zu "
      "speichern. Verschiebt die Änderung die Station, können schon berechnete Flüge neu "
      "berechnet werden.")
STATION_FIELDS = [
    ("Number of Station", "The number of the station around the launch site, two digits.",
     "Nummer der Station", "Die Nummer der Station rund um den StartPlatz, zwei Ziffern.",
     "Type a number of one or two digits.", "Geben Sie eine Zahl mit einer oder zwei Ziffern ein."),
    ("Type of Station", "The name of the instrument type, at most 10 characters.",
     "Typ der Station", "Der Name des InstrumentenTyps, höchstens 10 Zeichen.",
     "The name must not be empty.", "Der Name darf nicht leer sein."),
    ("Horizontal Right Angle",
     "The units of the horizontal scale in one right angle: 90 for degrees, 100 for gon.",
     "Rechter Winkel horizontal",
     "Die Einheiten der horizontalen Skala in einem rechten Winkel: 90 für Grad, 100 für Gon.",
     "Only 90 and 100 are accepted.", "Nur 90 und 100 werden angenommen."),
    ("Horizontal Accuracy",
     "The finest step to which the horizontal scale can be read, for example 0,5.",
     "Genauigkeit horizontal",
     "Der feinste Schritt, auf den die horizontale Skala abgelesen werden kann, zum Beispiel "
     "0,5.",
     "Type a number with one digit before the comma and at most two after it.",
     "Geben Sie eine Zahl mit einer Ziffer vor dem Komma und höchstens zwei danach ein."),
    ("Vertical Right Angle",
     "The units of the vertical scale in one right angle: 90 for degrees, 100 for gon.",
     "Rechter Winkel vertikal",
     "Die Einheiten der vertikalen Skala in einem rechten Winkel: 90 für Grad, 100 für Gon.",
     "Only 90 and 100 are accepted.", "Nur 90 und 100 werden angenommen."),
    ("Vertical Accuracy",
     "The finest step to which the vertical scale can be read, for example 0,5.",
     "Genauigkeit vertikal",
     "Der feinste Schritt, auf den die vertikale Skala abgelesen werden kann, zum Beispiel 0,5.",
     "Type a number with one digit before the comma and at most two after it.",
     "Geben Sie eine Zahl mit einer Ziffer vor dem Komma und höchstens zwei danach ein."),
    ("Angle to the Left Neighbour",
     "The horizontal angle from this station to its left neighbour station.",
     "Winkel zum linken Nachbarn",
     "Der horizontale Winkel von dieser Station zu ihrer linken NachbarStation.",
     "Type an angle of at most three digits before the comma and two after it.",
     "Geben Sie einen Winkel mit höchstens drei Ziffern vor dem Komma und zwei danach ein."),
    ("Angle to the Right Neighbour",
     "The horizontal angle from this station to its right neighbour station.",
     "Winkel zum rechten Nachbarn",
     "Der horizontale Winkel von dieser Station zu ihrer rechten NachbarStation.",
     "Type an angle of at most three digits before the comma and two after it.",
     "Geben Sie einen Winkel mit höchstens drei Ziffern vor dem Komma und zwei danach ein."),
    ("Vertical Angle to the Launch Point",
     "The vertical angle at which the station sees the launch point.",
     "Vertikaler Winkel zum StartPunkt",
     "Der vertikale Winkel, unter dem die Station den StartPunkt sieht.",
     "Type an angle of at most three digits before the comma and two after it; a minus sign "
     "is allowed.",
     "Geben Sie einen Winkel mit höchstens drei Ziffern vor dem Komma und zwei danach ein; ein "
     "MinusZeichen ist erlaubt."),
    ("Distance to the Launch Point",
     "The horizontal distance from the station to the launch point in metres.",
     "Entfernung zum StartPunkt",
     "Die horizontale Entfernung der Station zum StartPunkt in Metern.",
     "Type a distance of at most four digits before the comma and two after it.",
     "Geben Sie eine Entfernung mit höchstens vier Ziffern vor dem Komma und zwei danach ein."),
]
for n, (te, xe, td, xd, fe, fd) in enumerate(STATION_FIELDS, start=1):
    entry("022106%02d" % n, te, xe + " The field must not be empty.", td,
          xd + " Das Feld darf nicht leer sein.")
    entry("022106%02d" % (n + 20), te + " - invalid",
          "The value shown red was not accepted. " + fe + " " + xe,
          td + " - ungültig",
          "Der rot angezeigte Wert wurde nicht angenommen. " + fd + " " + xd)
entry("02210699", "Field of the Station Data",
      "Each field holds one value of the station; every field must be filled. A value shown red "
      "was not accepted when its field was left.",
      "Feld der StationsDaten",
      "Jedes Feld enthält einen Wert der Station; jedes Feld muß ausgefüllt sein. Ein roter "
      "Wert wurde beim Verlassen seines Feldes nicht angenommen.")

# ---- instrument type list STC_LST (0222) ---------------------------------------------------
entry("02220248", "List of Instrument Types",
      "Every type of instrument stored with a station of any contest, with its scales. Select a "
      "type and use it with Enter, a double click or the use box: its name and scales go into "
      "the station editor. The cancel box or Esc closes the list without a change.",
      "Liste der InstrumentenTypen",
      "Jeder InstrumentenTyp, der mit einer Station irgendeines Wettbewerbs gespeichert ist, mit "
      "seinen Skalen. Wählen Sie einen Typ und übernehmen Sie ihn mit Enter, einem DoppelKlick "
      "oder dem ÜbernahmeFeld: Name und Skalen kommen in den StationsEditor. Das AbbruchFeld "
      "oder Esc schließt die Liste ohne Änderung.")
TYPE_COLUMNS = [
    ("Typ - Instrument Type", STATION_COLUMNS[1][1], "Typ - InstrumentenTyp",
     STATION_COLUMNS[1][3]),
    ("Hrct - Horizontal Right Angle", STATION_COLUMNS[2][1], STATION_COLUMNS[2][2],
     STATION_COLUMNS[2][3]),
    ("Hprc - Horizontal Precision", STATION_COLUMNS[3][1], "Hprc - Genauigkeit horizontal",
     STATION_COLUMNS[3][3]),
    ("Vrct - Vertical Right Angle", STATION_COLUMNS[4][1], STATION_COLUMNS[4][2],
     STATION_COLUMNS[4][3]),
    ("Vprc - Vertical Precision", STATION_COLUMNS[5][1], "Vprc - Genauigkeit vertikal",
     STATION_COLUMNS[5][3]),
]
for n, (te, xe, td, xd) in enumerate(TYPE_COLUMNS, start=11):
    entry("022205%02d" % n, te, xe, td, xd)
entry("02220599", "Column of the Type List",
      "Each column shows the name or one scale of the instrument types.",
      "Spalte der TypenListe",
      "Jede Spalte zeigt den Namen oder eine Skala der InstrumentenTypen.")

# ---- views (0231 site, 0531 flight) --------------------------------------------------------
VIEW_KEYS_EN = ("The arrow keys (or the numeric keypad) move You around the scene, 5 stops the "
                "move; Ctrl with the arrow keys or Tab turns the view to another station, Alt "
                "with the arrow keys moves the picture on the screen. F2 shows the flat view, "
                "F3 the stereo view for coloured glasses, where Shift opens the colour editor "
                "of the glasses. P prints the view, Esc closes it.")
VIEW_KEYS_DE = ("Die PfeilTasten (oder der ZiffernBlock) bewegen Sie durch die Szene, 5 hält an; "
                "Strg mit den PfeilTasten oder Tab richtet den Blick auf eine andere Station, "
                "Alt mit den PfeilTasten verschiebt das Bild auf dem Schirm. F2 zeigt die flache "
                "Ansicht, F3 die StereoAnsicht für farbige Brillen, in der Umschalt den "
                "FarbEditor der Gläser öffnet. P druckt die Ansicht, Esc schließt sie.")
entry("02310248", "View of the Launch Site",
      "The launch site with its measuring stations in three dimensions." + B + VIEW_KEYS_EN,
      "Ansicht des StartPlatzes",
      "Der StartPlatz mit seinen MeßStationen dreidimensional." + B + VIEW_KEYS_DE)
entry("05310248", "View of the Flight",
      "The computed flight with the bearing lines of the stations in three dimensions." + B +
      VIEW_KEYS_EN,
      "Ansicht des Fluges",
      "Der berechnete Flug mit den PeilLinien der Stationen dreidimensional." + B + VIEW_KEYS_DE)

# ---- results window CMP_CTR (0301) ---------------------------------------------------------
entry("03010248", "Competitors and Results",
      "The competitors of the current contest with the altitude, deviation and status of their "
      "three flights, their result and their place. The selected competitor is the one whose "
      "flights the flights and calculations windows show." + B +
      "The icons: load the competitors of another contest (only while the list is empty), edit "
      "the selected competitor (Enter), add a competitor (Insert), remove the selected one "
      "(Delete) and print the result list (Ctrl+P). A double click on a flight shows it in three "
      "dimensions." + B +
      "Alt with + and - changes the number of rows, Shift+Tab goes to the next work window, Esc "
      "closes this one.",
      "Wettkämpfer und Ergebnisse",
      "Die Wettkämpfer des aktuellen Wettbewerbs mit Höhe, Abweichung und Status ihrer drei "
      "Flüge, ihrem Ergebnis und ihrem Platz. Der gewählte Wettkämpfer ist der, dessen Flüge "
      "das FlugFenster und das BerechnungsFenster zeigen." + B +
      "Die Symbole: die Wettkämpfer eines anderen Wettbewerbs laden (nur bei leerer Liste), den "
      "gewählten Wettkämpfer bearbeiten (Enter), einen Wettkämpfer hinzufügen (Einfg), den "
      "gewählten entfernen (Entf) und die ErgebnisListe drucken (Strg+P). Ein DoppelKlick auf "
      "einen Flug zeigt ihn dreidimensional." + B +
      "Alt mit + und - ändert die Zahl der Zeilen, Umschalt+Tab geht zum nächsten "
      "ArbeitsFenster, Esc schließt dieses.")
FLIGHT_EN = ("The altitude of flight %d in metres, its deviation in per cent and its status: OK, "
             "NC not conforming to the tolerances, TL track lost or DQ disqualified.")
FLIGHT_DE = ("Die Höhe von Flug %d in Metern, ihre Abweichung in Prozent und der Status: OK, NC "
             "nicht konform mit den Toleranzen, TL Spur verloren oder DQ disqualifiziert.")
entry("03010511", "Competitor",
      "The start number, the name and the country, club or licence of the competitor.",
      "Wettkämpfer",
      "StartNummer, Name und Land, Verein oder Lizenz des Wettkämpfers.")
for f in (1, 2, 3):
    entry("030105%02d" % (11 + f), "Flight %d" % f, FLIGHT_EN % f, "Flug %d" % f, FLIGHT_DE % f)
entry("03010515", "Result and Place",
      "The result is the highest altitude among the valid flights of the competitor; the place "
      "follows from the results of all competitors.",
      "Ergebnis und Platz",
      "Das Ergebnis ist die größte Höhe unter den gültigen Flügen des Wettkämpfers; der "
      "Platz ergibt sich aus den Ergebnissen aller Wettkämpfer.")
entry("03010599", "Column of the Result List",
      "Each column shows one part of the competitor's results. Click a caption to read about it.",
      "Spalte der ErgebnisListe",
      "Jede Spalte zeigt einen Teil der Ergebnisse des Wettkämpfers. Klicken Sie auf eine "
      "Überschrift, um darüber zu lesen.")

# ---- competitor copy list CMP_LOD (0311) ---------------------------------------------------
entry("03110101", "Header of the Competitor List",
      "Drag the header with the left mouse button to move the window, or press Alt with the "
      "arrow keys.",
      "Titel der WettkämpferListe",
      "Ziehen Sie den Titel mit der linken MausTaste, um das Fenster zu verschieben, oder drücken "
      "Sie Alt mit den PfeilTasten.")
entry("03110248", "Load Competitors",
      "Every contest that has competitors, in the order of their dates. Choose one with Enter, a "
      "double click or the load icon: its competitors with their start numbers, names and "
      "additions are copied into the current contest. Flights and results are not copied. Esc "
      "closes the list without copying.",
      "Wettkämpfer laden",
      "Jeder Wettbewerb mit Wettkämpfern in der Reihenfolge ihrer Daten. Wählen Sie einen mit "
      "Enter, einem DoppelKlick oder dem LadeSymbol: seine Wettkämpfer mit StartNummer, Name und "
      "Zusatz werden in den aktuellen Wettbewerb kopiert. Flüge und Ergebnisse werden nicht "
      "kopiert. Esc schließt die Liste, ohne zu kopieren.")

# ---- competitor editor CMP_EDT (0321) ------------------------------------------------------
entry("03210248", "Competitor Data",
      "Here You type the start number, the name and the country, club or licence of a new "
      "competitor, or change those of the selected one. Start number and name must be filled; "
      "a start number is given only once in a contest." + B +
      "Enter or the save icon stores the competitor, Esc closes the window without storing.",
      "WettkämpferDaten",
      "Hier geben Sie StartNummer, Name und Land, Verein oder Lizenz eines neuen Wettkämpfers "
      "ein oder ändern die des gewählten. StartNummer und Name müssen ausgefüllt sein; eine "
      "StartNummer wird in einem Wettbewerb nur einmal vergeben." + B +
      "Enter oder das SpeicherSymbol speichert den Wettkämpfer, Esc schließt das Fenster, ohne "
      "zu speichern.")
COMPETITOR_FIELDS = [
    ("StartNumber", "The start number of the competitor, at most three digits; it is shown with "
     "leading zeros. A blank empties the field.",
     "StartNummer", "Die StartNummer des Wettkämpfers, höchstens drei Ziffern; sie wird mit "
     "führenden Nullen gezeigt. Ein LeerZeichen leert das Feld.",
     "Type a number of at most three digits.",
     "Geben Sie eine Zahl mit höchstens drei Ziffern ein."),
    ("Name of Competitor", "The name of the competitor as it is printed on the result list.",
     "Name des Wettkämpfers", "Der Name des Wettkämpfers, wie er auf der ErgebnisListe steht.",
     "The name must not be empty.", "Der Name darf nicht leer sein."),
    ("Country/Club/Licence", "An addition to the name: the country, the club or the licence of "
     "the competitor, at most 10 characters.",
     "Land/Verein/Lizenz", "Ein Zusatz zum Namen: Land, Verein oder Lizenz des Wettkämpfers, "
     "höchstens 10 Zeichen.",
     "Type at most 10 characters.", "Geben Sie höchstens 10 Zeichen ein."),
]
for n, (te, xe, td, xd, fe, fd) in enumerate(COMPETITOR_FIELDS, start=1):
    entry("032106%02d" % n, te, xe, td, xd)
    entry("032106%02d" % (n + 20), te + " - invalid",
          "The value shown red was not accepted. " + fe + " " + xe,
          td + " - ungültig",
          "Der rot angezeigte Wert wurde nicht angenommen. " + fd + " " + xd)
entry("03210699", "Field of the Competitor Data",
      "Each field holds one value of the competitor. A value shown red was not accepted when its "
      "field was left.",
      "Feld der WettkämpferDaten",
      "Jedes Feld enthält einen Wert des Wettkämpfers. Ein roter Wert wurde beim Verlassen "
      "seines Feldes nicht angenommen.")

# ---- flights window MSR_CTR (0401) ---------------------------------------------------------
entry("04010248", "Measure Data of the Flights",
      "Here You type the bearings that every station took of the apogee of the current flight of "
      "the current competitor: one row per station, the horizontal and the vertical angle. When a "
      "row is left and at least two stations have a vertical angle, the altitude of the flight "
      "is calculated." + B +
      "The buttons 1, 2 and 3 choose the flight (Ctrl+1, 2, 3), PgUp and PgDn the previous or "
      "next competitor. The other buttons delete the flight (Ctrl+Space), set it track lost "
      "(Ctrl+T) or disqualify it (Ctrl+D); the view icon shows the plan of the measurement (F4)."
      + B + "Tab moves from cell to cell, Up and Down from station to station, Esc closes the "
      "window.",
      "MeßDaten der Flüge",
      "Hier geben Sie die Peilungen ein, die jede Station vom Apogäum des aktuellen Fluges des "
      "aktuellen Wettkämpfers genommen hat: eine Zeile je Station, der horizontale und der "
      "vertikale Winkel. Wird eine Zeile verlassen und haben mindestens zwei Stationen einen "
      "vertikalen Winkel, wird die Höhe des Fluges berechnet." + B +
      "Die Knöpfe 1, 2 und 3 wählen den Flug (Strg+1, 2, 3), BildAuf und BildAb den vorigen oder "
      "nächsten Wettkämpfer. Die anderen Knöpfe löschen den Flug (Strg+Leer), setzen ihn auf "
      "Spur verloren (Strg+T) oder disqualifizieren ihn (Strg+D); das AnsichtsSymbol zeigt den "
      "Plan der Messung (F4)." + B +
      "Tab geht von Zelle zu Zelle, die PfeilTasten nach oben und unten von Station zu Station, "
      "Esc schließt das Fenster.")
entry("04010501", "Measuring Station",
      "The number of the station whose bearings stand in the row.",
      "MeßStation",
      "Die Nummer der Station, deren Peilungen in der Zeile stehen.")
entry("04010502", "Horizontal Angle",
      "The horizontal angle at which the station saw the apogee, in the units of its horizontal "
      "scale.",
      "HorizontalWinkel",
      "Der horizontale Winkel, unter dem die Station das Apogäum sah, in den Einheiten ihrer "
      "horizontalen Skala.")
entry("04010503", "Vertical Angle",
      "The vertical angle at which the station saw the apogee, in the units of its vertical "
      "scale.",
      "VertikalWinkel",
      "Der vertikale Winkel, unter dem die Station das Apogäum sah, in den Einheiten ihrer "
      "vertikalen Skala.")
entry("04010599", "Column of the Measure Data",
      "The columns show the station and the two angles it measured.",
      "Spalte der MeßDaten",
      "Die Spalten zeigen die Station und die beiden Winkel, die sie gemessen hat.")
entry("04010601", "Typing the Horizontal Angle",
      "Type the horizontal angle the station read, with a comma or a point before the decimals. "
      "Type TL when the station lost the track of the model. Enter calculates the flight anew.",
      "Eingabe des HorizontalWinkels",
      "Geben Sie den horizontalen Winkel ein, den die Station abgelesen hat, mit Komma oder Punkt "
      "vor den Dezimalen. Geben Sie TL ein, wenn die Station das Modell verloren hat. Enter "
      "berechnet den Flug neu.")
entry("04010602", "Typing the Vertical Angle",
      "Type the vertical angle the station read, with a comma or a point before the decimals. "
      "Type TL when the station lost the track of the model. Enter calculates the flight anew.",
      "Eingabe des VertikalWinkels",
      "Geben Sie den vertikalen Winkel ein, den die Station abgelesen hat, mit Komma oder Punkt "
      "vor den Dezimalen. Geben Sie TL ein, wenn die Station das Modell verloren hat. Enter "
      "berechnet den Flug neu.")
entry("04010699", "Typing the Angles",
      "Type each angle as the station read it; TL marks a station that lost the track.",
      "Eingabe der Winkel",
      "Geben Sie jeden Winkel so ein, wie die Station ihn abgelesen hat; TL kennzeichnet eine "
      "Station, die die Spur verloren hat.")
entry("04010701", "Current Competitor",
      "The competitor whose flight is measured. The arrows call the previous or next competitor "
      "of the result list (PgUp, PgDn); with Shift held You can type the start number of the "
      "competitor You want.",
      "Aktueller Wettkämpfer",
      "Der Wettkämpfer, dessen Flug gemessen wird. Die Pfeile holen den vorigen oder nächsten "
      "Wettkämpfer der ErgebnisListe (BildAuf, BildAb); bei gedrückter UmschaltTaste können Sie "
      "die StartNummer des gewünschten Wettkämpfers eingeben.")

# ---- calculations window CLC_CTR (0501) ----------------------------------------------------
entry("05010248", "Detail Measure Results",
      "The results of every pair of stations for the current flight of the current competitor: "
      "the altitude the pair computed, its horizontal and vertical error and its status. The "
      "altitude of the flight is the mean of the valid pairs." + B +
      "The view icon shows the flight in three dimensions (F4). Alt with + and - changes the "
      "number of rows, Esc closes the window.",
      "Genaue MeßErgebnisse",
      "Die Ergebnisse jedes StationsPaares für den aktuellen Flug des aktuellen Wettkämpfers: "
      "die Höhe, die das Paar ergab, sein horizontaler und vertikaler Fehler und sein Status. "
      "Die Höhe des Fluges ist das Mittel der gültigen Paare." + B +
      "Das AnsichtsSymbol zeigt den Flug dreidimensional (F4). Alt mit + und - ändert die Zahl "
      "der Zeilen, Esc schließt das Fenster.")
PAIR_COLUMNS = [
    ("Station Pair", "The two stations whose bearing lines were brought together.",
     "StationsPaar", "Die beiden Stationen, deren PeilLinien zusammengeführt wurden."),
    ("Altitude", "The altitude of the apogee that this pair computed, in metres.",
     "Höhe", "Die Höhe des Apogäums, die dieses Paar ergab, in Metern."),
    ("Horizontal Error",
     "How far the horizontal bearings of the pair miss each other, in instrument units.",
     "Horizontaler Fehler",
     "Wie weit die horizontalen Peilungen des Paares einander verfehlen, in "
     "InstrumentenEinheiten."),
    ("Vertical Error",
     "How far the vertical bearings of the pair miss each other, in instrument units.",
     "Vertikaler Fehler",
     "Wie weit die vertikalen Peilungen des Paares einander verfehlen, in "
     "InstrumentenEinheiten."),
    ("Status of the Pair",
     "OK for a valid pair, NC when it does not conform to the tolerances, TL when a station lost "
     "the track, MX and MN for the highest and the lowest pair left out of the mean.",
     "Status des Paares",
     "OK für ein gültiges Paar, NC wenn es nicht den Toleranzen entspricht, TL wenn eine Station "
     "die Spur verloren hat, MX und MN für das höchste und das niedrigste Paar, die beim Mittel "
     "wegbleiben."),
]
for n, (te, xe, td, xd) in enumerate(PAIR_COLUMNS, start=1):
    entry("050105%02d" % n, te, xe, td, xd)
entry("05010599", "Column of the Pair Results",
      "Each column shows one result of the station pairs. Click a caption to read about it.",
      "Spalte der PaarErgebnisse",
      "Jede Spalte zeigt ein Ergebnis der StationsPaare. Klicken Sie auf eine Überschrift, um "
      "darüber zu lesen.")
entry("05010701", "Current Competitor",
      "The competitor and flight whose pair results are shown. They follow the selection in the "
      "result list and the flight chosen in the flights window.",
      "Aktueller Wettkämpfer",
      "Der Wettkämpfer und der Flug, deren PaarErgebnisse gezeigt werden. Sie folgen der Auswahl "
      "in der ErgebnisListe und dem im FlugFenster gewählten Flug.")


def write(path, lang):
    lines = ["KVR_INFO." + ("GER" if lang else "ENG") +
             " - help texts of KVR, one entry per help tag: tag, title, text.", ""]
    for tag in sorted(E):
        title, text = E[tag][2 * lang], E[tag][2 * lang + 1]
        assert 0 < len(title) < 77, (tag, title)
        assert text and not text.startswith("["), tag
        lines += ["[%s]" % tag, title, text, ""]
    data = "\r\n".join(lines).encode("cp1252")
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    home = os.path.join(root, "resources", "home")
    write(os.path.join(home, "KVR_INFO.ENG"), 0)
    write(os.path.join(home, "KVR_INFO.GER"), 1)


if __name__ == "__main__":
    main()
