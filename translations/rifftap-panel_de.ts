<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AutoMenuTitles</name>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>Hide %1</source>
        <translation>%1 ausblenden</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>%1 beenden</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>%1-Hilfe</translation>
    </message>
</context>
<context>
    <name>ControlCommand</name>
    <message>
        <source>the running panel did not answer (%1)</source>
        <translation>das laufende Panel hat nicht geantwortet (%1)</translation>
    </message>
    <message>
        <source>the running panel made the change but could not save it</source>
        <translation>das laufende Panel hat die Änderung vorgenommen, konnte sie aber nicht speichern</translation>
    </message>
    <message>
        <source>no panel is running: there is none to quit</source>
        <translation>es läuft kein Panel: keines ist zu beenden</translation>
    </message>
    <message>
        <source>a panel is running but does not answer</source>
        <translation>ein Panel läuft, antwortet aber nicht</translation>
    </message>
    <message>
        <source>no private runtime folder to reach a running panel through (%1): a panel that runs is found by its lock beside the settings</source>
        <translation>kein privater Laufzeitordner, über den ein laufendes Panel erreichbar wäre (%1): ein laufendes Panel wird an seiner Sperre neben den Einstellungen erkannt</translation>
    </message>
    <message>
        <source>the settings stay locked by another process: nothing is changed</source>
        <translation>die Einstellungen bleiben von einem anderen Prozess gesperrt: nichts wird geändert</translation>
    </message>
    <message>
        <source>a panel runs with the settings in %1, but without a runtime folder it cannot be reached from here; nothing is changed</source>
        <translation>ein Panel läuft mit den Einstellungen in %1, ist aber ohne Laufzeitordner von hier aus nicht erreichbar; nichts wird geändert</translation>
    </message>
    <message>
        <source>a panel runs with the settings in %1, but not at %2 (it was started in another session, or with another XDG_RUNTIME_DIR), so it cannot be reached from here; nothing is changed</source>
        <translation>ein Panel läuft mit den Einstellungen in %1, aber nicht unter %2 (es wurde in einer anderen Sitzung oder mit einem anderen XDG_RUNTIME_DIR gestartet) und ist daher von hier aus nicht erreichbar; nichts wird geändert</translation>
    </message>
    <message>
        <source>cannot write the status (%1)</source>
        <translation>kann den Status nicht schreiben (%1)</translation>
    </message>
</context>
<context>
    <name>DBusInterface</name>
    <message>
        <source>no session bus (%1): running without the D-Bus interface</source>
        <translation>kein Sitzungsbus (%1): läuft ohne die D-Bus-Schnittstelle</translation>
    </message>
    <message>
        <source>cannot register %1 on the session bus</source>
        <translation>%1 kann nicht am Sitzungsbus angemeldet werden</translation>
    </message>
    <message>
        <source>the session bus name %1 is taken (%2): running without it</source>
        <translation>der Name %1 am Sitzungsbus ist vergeben (%2): läuft ohne ihn</translation>
    </message>
    <message>
        <source>the session bus has not answered for %1 s: running without the D-Bus interface until it does</source>
        <translation>der Sitzungsbus antwortet seit %1 s nicht: läuft ohne die D-Bus-Schnittstelle, bis er antwortet</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>a regular file</source>
        <translation>eine reguläre Datei</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>ein FIFO</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>ein zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>ein blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>ein symbolischer Link</translation>
    </message>
    <message>
        <source>a file of an unknown kind</source>
        <translation>eine Datei unbekannter Art</translation>
    </message>
    <message>
        <source>is %1, not a regular file</source>
        <translation>ist %1, keine reguläre Datei</translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>cannot be opened: %1</source>
        <translation>lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>is a symbolic link, not a regular file</source>
        <translation>ist ein symbolischer Link, keine reguläre Datei</translation>
    </message>
    <message>
        <source>is held by another process</source>
        <translation>wird von einem anderen Prozess gehalten</translation>
    </message>
    <message>
        <source>cannot be locked: %1</source>
        <translation>lässt sich nicht sperren: %1</translation>
    </message>
</context>
<context>
    <name>InterfaceLoader</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>%1 lässt sich nicht lesen: %2</translation>
    </message>
    <message>
        <source>cannot build %1: %2</source>
        <translation>%1 lässt sich nicht aufbauen: %2</translation>
    </message>
</context>
<context>
    <name>LocalLine</name>
    <message>
        <source>the path is longer than a socket address holds</source>
        <translation>der Pfad ist länger, als eine Socket-Adresse fasst</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>keine Antwort</translation>
    </message>
    <message>
        <source>closed without an answer</source>
        <translation>ohne Antwort geschlossen</translation>
    </message>
    <message>
        <source>an answer longer than %1 bytes</source>
        <translation>eine Antwort länger als %1 Bytes</translation>
    </message>
    <message>
        <source>cannot take a connection on %1 (%2); closing the oldest ones, the socket stays</source>
        <translation>auf %1 lässt sich keine Verbindung annehmen (%2); die ältesten werden geschlossen, der Socket bleibt</translation>
    </message>
    <message>
        <source>the socket %1 failed (%2); listening on it again</source>
        <translation>der Socket %1 ist ausgefallen (%2); es wird wieder auf ihm gelauscht</translation>
    </message>
    <message>
        <source>the socket %1 failed (%2) and cannot listen again: %3</source>
        <translation>der Socket %1 ist ausgefallen (%2) und kann nicht wieder lauschen: %3</translation>
    </message>
    <message>
        <source>turned a connection on %1 away: the panel keeps its last %2 descriptors for itself</source>
        <translation>eine Verbindung auf %1 abgewiesen: das Programm behält seine letzten %2 Deskriptoren für sich</translation>
    </message>
    <message>
        <source>cannot make it private: %1</source>
        <translation>er lässt sich nicht privat machen: %1</translation>
    </message>
    <message>
        <source>too busy to read the request</source>
        <translation>zu beschäftigt, um die Anfrage zu lesen</translation>
    </message>
</context>
<context>
    <name>OfflineControl</name>
    <message>
        <source>cannot save the settings in %1</source>
        <translation>die Einstellungen können nicht in %1 gespeichert werden</translation>
    </message>
</context>
<context>
    <name>PanelState</name>
    <message>
        <source>on</source>
        <translation>an</translation>
    </message>
    <message>
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>%1; mix %2; ring %3</source>
        <extracomment>%1 is the device&apos;s status (&quot;Connected to Velmorant RiffTap Pro (20:0)&quot;), %2 the level (0 to 32), %3 on or off.</extracomment>
        <translation>%1; Mischpegel %2; Ring %3</translation>
    </message>
</context>
<context>
    <name>PanelTray</name>
    <message>
        <source>Start at Login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Hide Window</source>
        <translation>Fenster ausblenden</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Fenster anzeigen</translation>
    </message>
</context>
<context>
    <name>PanelWindow</name>
    <message>
        <source>&amp;Mix level: 0</source>
        <translation>&amp;Mischpegel: 0</translation>
    </message>
    <message>
        <source>The device&apos;s mix level, 0 to 32</source>
        <translation>Der Mischpegel des Geräts, 0 bis 32</translation>
    </message>
    <message>
        <source>Mix level</source>
        <translation>Mischpegel</translation>
    </message>
    <message>
        <source>Rin&amp;g</source>
        <translation>Rin&amp;g</translation>
    </message>
    <message>
        <source>The device&apos;s ring setting</source>
        <translation>Die Ring-Einstellung des Geräts</translation>
    </message>
    <message>
        <source>Ring</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Keep Running in the Background</source>
        <translation>Im Hintergrund weiterlaufen</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;The control panel of the %3.&lt;/p&gt;&lt;p&gt;Copyright © 2026 The RiffTap Panel developers.&lt;br&gt;Free software under the MIT licence.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%4&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;</source>
        <extracomment>%1 is the program&apos;s name, %2 its version, %3 the device&apos;s name (never translated), %4 the homepage&apos;s address.</extracomment>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Das Bedienfeld für das Gerät %3.&lt;/p&gt;&lt;p&gt;Copyright © 2026 The RiffTap Panel developers.&lt;br&gt;Freie Software unter der MIT-Lizenz.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%4&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>%1-Hilfe</translation>
    </message>
    <message>
        <source>%1 keeps running in the system tray and keeps the device set; Quit from the icon&apos;s menu ends it</source>
        <translation>%1 läuft in der Systemablage weiter und hält das Gerät eingestellt; „Beenden“ im Menü des Symbols beendet es</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 is a folder; leaving it alone</source>
        <translation>%1 ist ein Ordner und bleibt, wie er ist</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>%1 kann nicht entfernt werden: %2</translation>
    </message>
    <message>
        <source>%1: starts at login, with its window hidden (%2)
</source>
        <translation>%1: startet bei der Anmeldung, mit ausgeblendetem Fenster (%2)
</translation>
    </message>
    <message>
        <source>%1: does not start at login
</source>
        <translation>%1: startet nicht bei der Anmeldung
</translation>
    </message>
    <message>
        <source>Starts the panel at login with its window hidden (on), or no longer (off), and exits.</source>
        <translation>Startet das Programm bei der Anmeldung mit ausgeblendetem Fenster (on) oder nicht mehr (off) und endet.</translation>
    </message>
    <message>
        <source>--autostart takes on or off, not &apos;%1&apos;</source>
        <translation>--autostart nimmt on oder off, nicht „%1“</translation>
    </message>
    <message>
        <source>&amp;Mix level: %1</source>
        <translation>&amp;Mischpegel: %1</translation>
    </message>
    <message>
        <source>Sets the mix level to N (0 to 32), or steps it up or down by N (+N, -N), and exits.</source>
        <translation>Setzt den Mischpegel auf N (0 bis 32) oder erhöht bzw. senkt ihn um N (+N, -N) und beendet sich.</translation>
    </message>
    <message>
        <source>Switches the ring on or off, or toggles it, and exits.</source>
        <translation>Schaltet den Ring an oder aus oder um und beendet sich.</translation>
    </message>
    <message>
        <source>Prints the device&apos;s status, the mix level and the ring, and exits.</source>
        <translation>Gibt den Zustand des Geräts, den Mischpegel und den Ring aus und beendet sich.</translation>
    </message>
    <message>
        <source>Ends the running panel, saving as Quit does, and exits.</source>
        <translation>Beendet das laufende Panel, speichert dabei wie Beenden, und beendet sich.</translation>
    </message>
    <message>
        <source>--mix takes a level from 0 to 32, or a step +N or -N, not &apos;%1&apos;</source>
        <translation>--mix erwartet einen Pegel von 0 bis 32 oder einen Schritt +N oder -N, nicht „%1“</translation>
    </message>
    <message>
        <source>--ring takes on, off or toggle, not &apos;%1&apos;</source>
        <translation>--ring erwartet on, off oder toggle, nicht „%1“</translation>
    </message>
    <message>
        <source>The control panel of the %1: its mix level and its ring.</source>
        <translation>Das Bedienfeld für das Gerät %1: sein Mischpegel und sein Ring.</translation>
    </message>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Zeigt diese Hilfe an und endet.</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>Zeigt die Version an und endet.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>no folder for the autostart entry: %1</source>
        <translation>kein Ordner für den Autostart-Eintrag: %1</translation>
    </message>
    <message>
        <source>no display: running without a window; a launch on a desktop takes over, and rifftap-panel --quit ends it</source>
        <translation>keine Anzeige: läuft ohne Fenster; ein Start auf einer Arbeitsfläche übernimmt, und rifftap-panel --quit beendet es</translation>
    </message>
    <message>
        <source>a launch with a display takes over: ending</source>
        <translation>ein Start mit Anzeige übernimmt: wird beendet</translation>
    </message>
    <message>
        <source>&lt;p&gt;%1 sets the mix level and the ring of a MIDI device named &lt;b&gt;%2&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;It looks for that name among the ALSA sequencer&apos;s MIDI destinations when it starts and then twice a second. While the device is missing, the controls are disabled; when it appears, the panel brings it to the slider&apos;s level and the checkbox&apos;s ring setting.&lt;/p&gt;&lt;p&gt;While &lt;i&gt;Keep Running in the Background&lt;/i&gt; is checked in the panel&apos;s menu, closing the window only hides it: the panel keeps the device set, also after the computer wakes from sleep. Its icon in the system tray brings the window back, or, where the desktop has no tray, starting the panel again does. Unchecked, closing the window ends the panel. Quit always ends it.&lt;/p&gt;&lt;p&gt;The slider, the checkbox and the window position are saved when the window closes. Without the device, try the panel with &lt;tt&gt;rifftap-emulator&lt;/tt&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;%1 stellt den Mischpegel und den Ring eines MIDI-Geräts namens &lt;b&gt;%2&lt;/b&gt; ein.&lt;/p&gt;&lt;p&gt;Es sucht diesen Namen unter den MIDI-Zielen des ALSA-Sequencers, wenn es startet, und danach zweimal pro Sekunde. Solange das Gerät fehlt, sind die Bedienelemente gesperrt; sobald es erscheint, bringt es das Gerät auf den Pegel des Schiebereglers und die Ring-Einstellung des Kästchens.&lt;/p&gt;&lt;p&gt;Solange &lt;i&gt;Im Hintergrund weiterlaufen&lt;/i&gt; im Menü des Programms angehakt ist, blendet das Schließen das Fenster nur aus: das Programm hält das Gerät weiter eingestellt, auch nachdem der Rechner aus dem Ruhezustand erwacht. Sein Symbol in der Systemablage holt das Fenster zurück, oder, wo die Arbeitsumgebung keine Systemablage hat, ein erneuter Start des Programms. Ohne Haken beendet das Schließen des Fensters das Programm. „Beenden“ beendet es immer.&lt;/p&gt;&lt;p&gt;Schieberegler, Kästchen und Fensterposition werden gespeichert, wenn das Fenster schließt. Ohne das Gerät probieren Sie das Programm mit &lt;tt&gt;rifftap-emulator&lt;/tt&gt; aus.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>no system tray to wait in, and &quot;Keep Running in the Background&quot; is off: showing the window</source>
        <translation>keine Systemablage zum Warten, und „Im Hintergrund weiterlaufen“ ist aus: das Fenster wird angezeigt</translation>
    </message>
    <message>
        <source>the system tray has gone, and &quot;Keep Running in the Background&quot; is off: showing the window</source>
        <translation>die Systemablage ist verschwunden, und „Im Hintergrund weiterlaufen“ ist aus: das Fenster wird angezeigt</translation>
    </message>
    <message>
        <source>To show its window, start %1 again (from the applications menu, say). To end it, run rifftap-panel --quit, or uncheck &quot;Keep Running in the Background&quot; in its window&apos;s menu and close the window.</source>
        <extracomment>%1 is the program&apos;s name; &quot;Keep Running in the Background&quot; is the window&apos;s menu item of that name.</extracomment>
        <translation>Um sein Fenster anzuzeigen, starten Sie %1 erneut (etwa aus dem Anwendungsmenü). Zum Beenden führen Sie rifftap-panel --quit aus, oder entfernen Sie den Haken bei „Im Hintergrund weiterlaufen“ im Menü des Fensters und schließen das Fenster.</translation>
    </message>
    <message>
        <source>%1 keeps running in the background and keeps the device set.</source>
        <translation>%1 läuft im Hintergrund weiter und hält das Gerät eingestellt.</translation>
    </message>
    <message>
        <source>The system tray has gone; %1 keeps running in the background and keeps the device set.</source>
        <translation>Die Systemablage ist verschwunden; %1 läuft im Hintergrund weiter und hält das Gerät eingestellt.</translation>
    </message>
    <message>
        <source>Starts with the window hidden, in the system tray or the background; with no display, without a window.</source>
        <translation>Startet mit ausgeblendetem Fenster, in der Systemablage oder im Hintergrund; ohne Anzeige ganz ohne Fenster.</translation>
    </message>
    <message>
        <source>no display: the one DISPLAY or WAYLAND_DISPLAY names does not answer (with neither set, the panel runs without a window)</source>
        <translation>keine Anzeige: die von DISPLAY oder WAYLAND_DISPLAY genannte Anzeige antwortet nicht (ist keine der beiden gesetzt, läuft das Bedienfeld ohne Fenster)</translation>
    </message>
    <message>
        <source>--%1 is given more than once</source>
        <translation>--%1 ist mehr als einmal angegeben</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Weitere Informationen mit „%1 --help“.</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>lässt sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>is a symbolic link to %1, not to a regular file</source>
        <translation>ist ein symbolischer Link auf %1, nicht auf eine reguläre Datei</translation>
    </message>
    <message>
        <source>is larger than %1 KiB</source>
        <translation>ist größer als %1 KiB</translation>
    </message>
    <message>
        <source>%1 %2: it is not taken for an entry that starts the panel, nor replaced; it is left alone</source>
        <translation>%1 %2: das gilt nicht als Eintrag, der das Panel startet, und wird auch nicht ersetzt; es bleibt, wie es ist</translation>
    </message>
    <message>
        <source>%1: no display: the X server of DISPLAY=%2 took the connection but did not answer in %3 s</source>
        <extracomment>%1 is the program&apos;s name, %2 the value of DISPLAY, %3 the seconds waited.</extracomment>
        <translation>%1: keine Anzeige: der X-Server von DISPLAY=%2 hat die Verbindung angenommen, aber in %3 s nicht geantwortet</translation>
    </message>
    <message>
        <source>With --status or --list: prints it as JSON.</source>
        <translation>Mit --status oder --list: gibt es als JSON aus.</translation>
    </message>
    <message>
        <source>Prints the units of the device present, one a line: the id, the sequencer address, and * at the one driven; and exits.</source>
        <translation>Gibt die angeschlossenen Einheiten des Geräts aus, eine je Zeile: die Kennung, die Sequencer-Adresse und * bei der gesteuerten; und beendet sich.</translation>
    </message>
    <message>
        <source>With --mix, --ring or --status: acts on the unit ID (as --list shows it). Alone: the panel drives that unit from now on, starting if none runs.</source>
        <translation>Mit --mix, --ring oder --status: wirkt auf die Einheit ID (wie --list sie zeigt). Allein: Das Panel steuert von nun an diese Einheit und startet, wenn keines läuft.</translation>
    </message>
    <message>
        <source>--device takes the id of a unit, as --list shows it, not &apos;%1&apos;</source>
        <translation>--device erwartet die Kennung einer Einheit, wie --list sie zeigt, nicht „%1“</translation>
    </message>
    <message>
        <source>--json goes with --status or --list</source>
        <translation>--json gehört zu --status oder --list</translation>
    </message>
    <message>
        <source>--list does not go with --mix, --ring, --status, --quit or --device</source>
        <translation>--list passt nicht zu --mix, --ring, --status, --quit oder --device</translation>
    </message>
    <message>
        <source>--device does not go with --quit or --autostart</source>
        <translation>--device passt nicht zu --quit oder --autostart</translation>
    </message>
    <message>
        <source>--mix, --ring, --status, --list and --quit do not go with --autostart or --hidden</source>
        <translation>--mix, --ring, --status, --list und --quit passen nicht zu --autostart oder --hidden</translation>
    </message>
    <message>
        <source>&lt;p&gt;With several units of the device plugged in, the &lt;i&gt;Unit&lt;/i&gt; menu lists them by their ids; the one checked is the one the panel drives. Each unit keeps its own level and ring, and the unit chosen last is driven again whenever it is plugged in.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Sind mehrere Einheiten des Geräts angeschlossen, listet das Menü &lt;i&gt;Einheit&lt;/i&gt; sie nach ihren Kennungen auf; die abgehakte ist die, die das Panel steuert. Jede Einheit behält ihren eigenen Pegel und Ring, und die zuletzt gewählte wird wieder gesteuert, sobald sie angeschlossen ist.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>RuntimeFolder</name>
    <message>
        <source>cannot be made: %1</source>
        <translation>lässt sich nicht anlegen: %1</translation>
    </message>
    <message>
        <source>cannot be used: %1</source>
        <translation>lässt sich nicht verwenden: %1</translation>
    </message>
    <message>
        <source>is not a folder</source>
        <translation>ist kein Ordner</translation>
    </message>
    <message>
        <source>belongs to another user</source>
        <translation>gehört einem anderen Benutzer</translation>
    </message>
    <message>
        <source>is open to other users</source>
        <translation>ist für andere Benutzer offen</translation>
    </message>
    <message>
        <source>is too long a path for a socket</source>
        <translation>ist ein zu langer Pfad für einen Socket</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>%1 %2: %3; it is kept as %4 when the settings are next saved</source>
        <translation>%1 %2: %3; sie wird beim nächsten Speichern als %4 aufbewahrt</translation>
    </message>
    <message>
        <source>starting with the defaults</source>
        <translation>es wird mit den Vorgaben begonnen</translation>
    </message>
    <message>
        <source>the values on its readable lines are used</source>
        <translation>die Werte ihrer lesbaren Zeilen werden verwendet</translation>
    </message>
    <message>
        <source>%1 %2: the settings are read from it but not saved</source>
        <translation>%1 %2: die Einstellungen werden daraus gelesen, aber nicht gespeichert</translation>
    </message>
    <message>
        <source>%1 %2: starting with the defaults, and the settings are not saved</source>
        <translation>%1 %2: es wird mit den Vorgaben begonnen, und die Einstellungen werden nicht gespeichert</translation>
    </message>
    <message>
        <source>%1 %2; saving without it</source>
        <translation>%1 %2; es wird ohne sie gespeichert</translation>
    </message>
    <message>
        <source>the setting &quot;%1&quot; has a name that cannot be saved</source>
        <translation>die Einstellung „%1“ hat einen Namen, der sich nicht speichern lässt</translation>
    </message>
    <message>
        <source>could not save the settings to %1: they do not fit in %2 KiB</source>
        <translation>die Einstellungen ließen sich nicht in %1 speichern: sie passen nicht in %2 KiB</translation>
    </message>
    <message>
        <source>could not keep %1 as %2 (%3): the settings are not saved, and it is left as it is</source>
        <translation>%1 ließ sich nicht als %2 aufbewahren (%3): die Einstellungen werden nicht gespeichert, und sie bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>dropped %1 settings this panel does not use, so that %2 stays within %3 KiB; the file as it was is kept as %4</source>
        <translation>%1 Einstellungen, die dieses Programm nicht verwendet, wurden weggelassen, damit %2 unter %3 KiB bleibt; die Datei, wie sie war, wird als %4 aufbewahrt</translation>
    </message>
    <message>
        <source>could not save the settings to %1: %2; the file keeps its previous values</source>
        <translation>die Einstellungen ließen sich nicht in %1 speichern: %2; die Datei behält ihre bisherigen Werte</translation>
    </message>
    <message>
        <source>could not keep the damaged %1 as %2 (%3): the settings are not saved, and it is left as it is</source>
        <translation>die beschädigte %1 ließ sich nicht als %2 aufbewahren (%3): die Einstellungen werden nicht gespeichert, und sie bleibt, wie sie ist</translation>
    </message>
    <message>
        <source>kept the damaged %1 as %2</source>
        <translation>die beschädigte %1 wird als %2 aufbewahrt</translation>
    </message>
    <message>
        <source>%1 %2: the settings are not saved</source>
        <translation>%1 %2: die Einstellungen werden nicht gespeichert</translation>
    </message>
    <message>
        <source>is a chain of symbolic links too long to follow, not a regular file</source>
        <translation>ist eine zu lange Kette symbolischer Links, keine reguläre Datei</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>lässt sich nicht lesen: %1</translation>
    </message>
    <message>
        <source>is larger than %1 KiB</source>
        <translation>ist größer als %1 KiB</translation>
    </message>
    <message>
        <source>is read-only</source>
        <translation>ist schreibgeschützt</translation>
    </message>
    <message>
        <source>has a line that is not a setting (line %1)</source>
        <translation>hat eine Zeile, die keine Einstellung ist (Zeile %1)</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>der Ordner %1 lässt sich nicht anlegen</translation>
    </message>
    <message>
        <source>no folder for the settings (%1): starting with the defaults, and the settings are not saved</source>
        <translation>kein Ordner für die Einstellungen (%1): es wird mit den Vorgaben begonnen, und die Einstellungen werden nicht gespeichert</translation>
    </message>
    <message>
        <source>no settings file, so no lock for it</source>
        <translation>keine Einstellungsdatei, also auch keine Sperre für sie</translation>
    </message>
</context>
<context>
    <name>SettingsWriter</name>
    <message>
        <source>%1; going on without it</source>
        <translation>%1; es geht ohne sie weiter</translation>
    </message>
    <message>
        <source>%1 is held: another panel or a command changes the settings; waiting up to %2 s</source>
        <translation>%1 ist belegt: ein anderes Panel oder ein Befehl ändert die Einstellungen; es wird bis zu %2 s gewartet</translation>
    </message>
    <message>
        <source>another panel runs with the settings in %1, in another session or environment (its socket is not where this launch looks): ending, so that it stays their only writer</source>
        <translation>ein anderes Panel läuft mit den Einstellungen in %1, in einer anderen Sitzung oder Umgebung (sein Socket ist nicht dort, wo dieser Start sucht): dieser Start endet, damit es die Einstellungen als einziges schreibt</translation>
    </message>
    <message>
        <source>%1 %2; running without it</source>
        <translation>%1 %2; es läuft ohne sie</translation>
    </message>
    <message>
        <source>%1; waiting up to %2 s for the change in progress to be saved</source>
        <translation>%1; es wird bis zu %2 s gewartet, bis die laufende Änderung gespeichert ist</translation>
    </message>
    <message>
        <source>%1; starting with the settings as they are</source>
        <translation>%1; es wird mit den Einstellungen begonnen, wie sie sind</translation>
    </message>
    <message>
        <source>%1: waiting up to %2 s for its change</source>
        <translation>%1: es wird bis zu %2 s auf dessen Änderung gewartet</translation>
    </message>
    <message>
        <source>%1 %2; changing the settings without it</source>
        <translation>%1 %2; die Einstellungen werden ohne sie geändert</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>already running: its window is brought to the front</source>
        <translation>läuft schon: sein Fenster wird nach vorn geholt</translation>
    </message>
    <message>
        <source>already running, but it did not answer</source>
        <translation>läuft schon, hat aber nicht geantwortet</translation>
    </message>
    <message>
        <source>no private runtime folder for the socket that keeps this panel the only one (%1); running without it</source>
        <translation>kein privater Laufzeitordner für den Socket, der dieses Programm zum einzigen macht (%1); es läuft ohne ihn</translation>
    </message>
    <message>
        <source>%1; keeping the socket in %2 instead</source>
        <translation>%1; der Socket liegt stattdessen in %2</translation>
    </message>
    <message>
        <source>%1 %2; deciding without it</source>
        <translation>%1 %2; es wird ohne sie entschieden</translation>
    </message>
    <message>
        <source>nothing answers on %1, and it is not removed %2; running without it</source>
        <translation>auf %1 antwortet niemand, und er wird nicht entfernt %2; es läuft ohne ihn</translation>
    </message>
    <message>
        <source>(it is not a socket)</source>
        <translation>(er ist kein Socket)</translation>
    </message>
    <message>
        <source>without the lock</source>
        <translation>ohne die Sperre</translation>
    </message>
    <message>
        <source>cannot connect to %1 (%2); running without it</source>
        <translation>keine Verbindung zu %1 (%2); es läuft ohne ihn</translation>
    </message>
    <message>
        <source>cannot listen on %1 (%2); running without it</source>
        <translation>auf %1 lässt sich nicht lauschen (%2); es läuft ohne ihn</translation>
    </message>
    <message>
        <source>the panel running without a display did not hand over; it keeps running</source>
        <translation>das ohne Anzeige laufende Programm hat nicht übergeben; es läuft weiter</translation>
    </message>
    <message>
        <source>took over from the panel that ran without a display, with the values it saved</source>
        <translation>vom ohne Anzeige laufenden Programm übernommen, mit den Werten, die es gespeichert hat</translation>
    </message>
    <message>
        <source>already running; rifftap-panel --status tells its state</source>
        <translation>läuft schon; rifftap-panel --status nennt seinen Zustand</translation>
    </message>
    <message>
        <source>already running: asked the running panel to show its window</source>
        <translation>läuft schon: das laufende Panel wurde gebeten, sein Fenster zu zeigen</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>No MIDI sequencer: load the snd-seq module</source>
        <translation>Kein MIDI-Sequencer: Laden Sie das Modul snd-seq</translation>
    </message>
    <message>
        <source>Looking for %1…</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>Suche nach %1…</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>Verbunden mit %1</translation>
    </message>
    <message>
        <source>Connected to %1 (%2)</source>
        <extracomment>%1 is the device&apos;s name, never translated; %2 its sequencer address, as &quot;20:0&quot;.</extracomment>
        <translation>Verbunden mit %1 (%2)</translation>
    </message>
    <message>
        <source>%1 does not accept messages</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>%1 nimmt keine Nachrichten an</translation>
    </message>
    <message>
        <source>%1 is in use by %2 (pid %3)</source>
        <extracomment>%1 is the device&apos;s name, %2 the name of the program that holds it (as &quot;jackd&quot;), neither translated; %3 its process id.</extracomment>
        <translation>%1 wird von %2 (PID %3) verwendet</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>%1 wird von einem anderen Programm verwendet</translation>
    </message>
    <message>
        <source>%1 — %2, %3 of %4 units</source>
        <extracomment>%1 is the device&apos;s status (&quot;Connected to Velmorant RiffTap Pro (20:0)&quot;), %2 the id of the unit it drives (as &quot;RTP0002&quot;, never translated), %3 its place among the %4 units of the device present.</extracomment>
        <translation>%1 — %2, %3 von %4 Einheiten</translation>
    </message>
    <message>
        <source>%1 — %2, the unit chosen, is not present</source>
        <extracomment>%1 is the device&apos;s status (&quot;Looking for Velmorant RiffTap Pro…&quot;), %2 the id of the unit last chosen (as &quot;RTP0002&quot;, never translated), which the panel waits for while other units are present.</extracomment>
        <translation>%1 — %2, die gewählte Einheit, ist nicht angeschlossen</translation>
    </message>
</context>
<context>
    <name>TerminationSignals</name>
    <message>
        <source>cannot catch SIGINT, SIGTERM and SIGHUP (%1): they end the panel at once, without saving its settings</source>
        <translation>SIGINT, SIGTERM und SIGHUP lassen sich nicht abfangen (%1): sie beenden das Programm sofort, ohne seine Einstellungen zu speichern</translation>
    </message>
</context>
<context>
    <name>UnitListing</name>
    <message>
        <source>(an id made of the client&apos;s number: it can change when the units are plugged in another order)</source>
        <translation>(eine Kennung aus der Nummer des Clients: Sie kann sich ändern, wenn die Einheiten in anderer Reihenfolge angeschlossen werden)</translation>
    </message>
    <message>
        <source>no unit %1 is known, and none is present</source>
        <extracomment>%1 is a unit&apos;s id as the user gave it.</extracomment>
        <translation>keine Einheit %1 bekannt, und keine ist angeschlossen</translation>
    </message>
    <message>
        <source>no unit %1 is known; the units present are %2</source>
        <extracomment>%1 is a unit&apos;s id as the user gave it, %2 the ids of the units present, separated by commas.</extracomment>
        <translation>keine Einheit %1 bekannt; angeschlossen sind %2</translation>
    </message>
</context>
<context>
    <name>UnitMenu</name>
    <message>
        <source>&amp;Unit</source>
        <translation>&amp;Einheit</translation>
    </message>
</context>
<context>
    <name>UserFolders</name>
    <message>
        <source>HOME is &quot;%1&quot;, which is not an absolute path</source>
        <translation>HOME ist „%1“, kein absoluter Pfad</translation>
    </message>
    <message>
        <source>HOME is not set, and the password database has no entry for this user</source>
        <translation>HOME ist nicht gesetzt, und die Passwortdatenbank hat keinen Eintrag für diesen Benutzer</translation>
    </message>
    <message>
        <source>HOME is not set, and the password database gives %1 no absolute home folder</source>
        <translation>HOME ist nicht gesetzt, und die Passwortdatenbank nennt für %1 keinen absoluten Home-Ordner</translation>
    </message>
</context>
</TS>
