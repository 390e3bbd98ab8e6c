<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>AutoMenuTitles</name>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>Hide %1</source>
        <translation>Masquer %1</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>Quitter %1</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>Aide de %1</translation>
    </message>
</context>
<context>
    <name>ControlCommand</name>
    <message>
        <source>the running panel did not answer (%1)</source>
        <translation>le panneau en cours d&apos;exécution n&apos;a pas répondu (%1)</translation>
    </message>
    <message>
        <source>the running panel made the change but could not save it</source>
        <translation>le panneau en cours d&apos;exécution a fait la modification mais n&apos;a pas pu l&apos;enregistrer</translation>
    </message>
    <message>
        <source>no panel is running: there is none to quit</source>
        <translation>aucun panneau n&apos;est en cours d&apos;exécution : il n&apos;y en a aucun à quitter</translation>
    </message>
    <message>
        <source>a panel is running but does not answer</source>
        <translation>un panneau est en cours d&apos;exécution mais ne répond pas</translation>
    </message>
    <message>
        <source>no private runtime folder to reach a running panel through (%1): a panel that runs is found by its lock beside the settings</source>
        <translation>aucun dossier d&apos;exécution privé par lequel joindre un panneau en cours d&apos;exécution (%1) : un panneau en cours d&apos;exécution est reconnu à son verrou à côté des réglages</translation>
    </message>
    <message>
        <source>the settings stay locked by another process: nothing is changed</source>
        <translation>les réglages restent verrouillés par un autre processus : rien n&apos;est modifié</translation>
    </message>
    <message>
        <source>a panel runs with the settings in %1, but without a runtime folder it cannot be reached from here; nothing is changed</source>
        <translation>un panneau fonctionne avec les réglages de %1, mais sans dossier d&apos;exécution il ne peut pas être joint d&apos;ici ; rien n&apos;est modifié</translation>
    </message>
    <message>
        <source>a panel runs with the settings in %1, but not at %2 (it was started in another session, or with another XDG_RUNTIME_DIR), so it cannot be reached from here; nothing is changed</source>
        <translation>un panneau fonctionne avec les réglages de %1, mais pas à %2 (il a été lancé dans une autre session, ou avec un autre XDG_RUNTIME_DIR) : il ne peut donc pas être joint d&apos;ici ; rien n&apos;est modifié</translation>
    </message>
    <message>
        <source>cannot write the status (%1)</source>
        <translation>impossible d&apos;écrire l&apos;état (%1)</translation>
    </message>
</context>
<context>
    <name>DBusInterface</name>
    <message>
        <source>no session bus (%1): running without the D-Bus interface</source>
        <translation>pas de bus de session (%1) : fonctionne sans l&apos;interface D-Bus</translation>
    </message>
    <message>
        <source>cannot register %1 on the session bus</source>
        <translation>impossible d&apos;enregistrer %1 sur le bus de session</translation>
    </message>
    <message>
        <source>the session bus name %1 is taken (%2): running without it</source>
        <translation>le nom %1 du bus de session est déjà pris (%2) : fonctionne sans lui</translation>
    </message>
    <message>
        <source>the session bus has not answered for %1 s: running without the D-Bus interface until it does</source>
        <translation>le bus de session ne répond pas depuis %1 s : fonctionne sans l&apos;interface D-Bus jusqu&apos;à ce qu&apos;il réponde</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>a regular file</source>
        <translation>un fichier ordinaire</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>une FIFO</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>un périphérique caractère</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>un périphérique bloc</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>une socket</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>un dossier</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>un lien symbolique</translation>
    </message>
    <message>
        <source>a file of an unknown kind</source>
        <translation>un fichier d&apos;un type inconnu</translation>
    </message>
    <message>
        <source>is %1, not a regular file</source>
        <translation>est %1, pas un fichier ordinaire</translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>cannot be opened: %1</source>
        <translation>ne peut pas être ouvert : %1</translation>
    </message>
    <message>
        <source>is a symbolic link, not a regular file</source>
        <translation>est un lien symbolique, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>is held by another process</source>
        <translation>est tenu par un autre processus</translation>
    </message>
    <message>
        <source>cannot be locked: %1</source>
        <translation>ne peut pas être verrouillé : %1</translation>
    </message>
</context>
<context>
    <name>InterfaceLoader</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>cannot build %1: %2</source>
        <translation>impossible de construire %1 : %2</translation>
    </message>
</context>
<context>
    <name>LocalLine</name>
    <message>
        <source>the path is longer than a socket address holds</source>
        <translation>le chemin est plus long qu&apos;une adresse de socket ne peut contenir</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>pas de réponse</translation>
    </message>
    <message>
        <source>closed without an answer</source>
        <translation>fermé sans réponse</translation>
    </message>
    <message>
        <source>an answer longer than %1 bytes</source>
        <translation>une réponse de plus de %1 octets</translation>
    </message>
    <message>
        <source>cannot take a connection on %1 (%2); closing the oldest ones, the socket stays</source>
        <translation>impossible d&apos;accepter une connexion sur %1 (%2) ; fermeture des plus anciennes, la socket reste</translation>
    </message>
    <message>
        <source>the socket %1 failed (%2); listening on it again</source>
        <translation>la socket %1 a échoué (%2) ; nouvelle écoute</translation>
    </message>
    <message>
        <source>the socket %1 failed (%2) and cannot listen again: %3</source>
        <translation>la socket %1 a échoué (%2) et ne peut plus écouter : %3</translation>
    </message>
    <message>
        <source>turned a connection on %1 away: the panel keeps its last %2 descriptors for itself</source>
        <translation>une connexion sur %1 refusée : le panneau garde ses %2 derniers descripteurs pour lui</translation>
    </message>
    <message>
        <source>cannot make it private: %1</source>
        <translation>impossible de la rendre privée : %1</translation>
    </message>
    <message>
        <source>too busy to read the request</source>
        <translation>trop occupé pour lire la requête</translation>
    </message>
</context>
<context>
    <name>OfflineControl</name>
    <message>
        <source>cannot save the settings in %1</source>
        <translation>impossible d&apos;enregistrer les réglages dans %1</translation>
    </message>
</context>
<context>
    <name>PanelState</name>
    <message>
        <source>on</source>
        <translation>activé</translation>
    </message>
    <message>
        <source>off</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>%1; mix %2; ring %3</source>
        <extracomment>%1 is the device&apos;s status (&quot;Connected to Velmorant RiffTap Pro (20:0)&quot;), %2 the level (0 to 32), %3 on or off.</extracomment>
        <translation>%1 ; niveau de mixage %2 ; anneau %3</translation>
    </message>
</context>
<context>
    <name>PanelTray</name>
    <message>
        <source>Start at Login</source>
        <translation>Démarrer à la connexion</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Hide Window</source>
        <translation>Masquer la fenêtre</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Afficher la fenêtre</translation>
    </message>
</context>
<context>
    <name>PanelWindow</name>
    <message>
        <source>&amp;Mix level: 0</source>
        <translation>Niveau de &amp;mixage : 0</translation>
    </message>
    <message>
        <source>The device&apos;s mix level, 0 to 32</source>
        <translation>Le niveau de mixage de l&apos;appareil, de 0 à 32</translation>
    </message>
    <message>
        <source>Mix level</source>
        <translation>Niveau de mixage</translation>
    </message>
    <message>
        <source>Rin&amp;g</source>
        <translation>Rin&amp;g</translation>
    </message>
    <message>
        <source>The device&apos;s ring setting</source>
        <translation>Le réglage Ring de l&apos;appareil</translation>
    </message>
    <message>
        <source>Ring</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Keep Running in the Background</source>
        <translation>Continuer en arrière-plan</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Démarrer à la connexion</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;The control panel of the %3.&lt;/p&gt;&lt;p&gt;Copyright © 2026 The RiffTap Panel developers.&lt;br&gt;Free software under the MIT licence.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%4&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;</source>
        <extracomment>%1 is the program&apos;s name, %2 its version, %3 the device&apos;s name (never translated), %4 the homepage&apos;s address.</extracomment>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;Le panneau de commande du %3.&lt;/p&gt;&lt;p&gt;Copyright © 2026 The RiffTap Panel developers.&lt;br&gt;Logiciel libre sous licence MIT.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%4&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>À propos de %1</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>Aide de %1</translation>
    </message>
    <message>
        <source>%1 keeps running in the system tray and keeps the device set; Quit from the icon&apos;s menu ends it</source>
        <translation>%1 continue dans la zone de notification et garde l&apos;appareil réglé ; « Quitter » dans le menu de l&apos;icône l&apos;arrête</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>%1 is a folder; leaving it alone</source>
        <translation>%1 est un dossier ; il reste tel quel</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>impossible de supprimer %1 : %2</translation>
    </message>
    <message>
        <source>%1: starts at login, with its window hidden (%2)
</source>
        <translation>%1 : démarre à la connexion, fenêtre masquée (%2)
</translation>
    </message>
    <message>
        <source>%1: does not start at login
</source>
        <translation>%1 : ne démarre pas à la connexion
</translation>
    </message>
    <message>
        <source>Starts the panel at login with its window hidden (on), or no longer (off), and exits.</source>
        <translation>Démarre le panneau à la connexion, fenêtre masquée (on), ou plus du tout (off), puis quitte.</translation>
    </message>
    <message>
        <source>--autostart takes on or off, not &apos;%1&apos;</source>
        <translation>--autostart prend on ou off, pas « %1 »</translation>
    </message>
    <message>
        <source>&amp;Mix level: %1</source>
        <translation>Niveau de &amp;mixage : %1</translation>
    </message>
    <message>
        <source>Sets the mix level to N (0 to 32), or steps it up or down by N (+N, -N), and exits.</source>
        <translation>Règle le niveau de mixage à N (0 à 32), ou le monte ou le baisse de N (+N, -N), puis quitte.</translation>
    </message>
    <message>
        <source>Switches the ring on or off, or toggles it, and exits.</source>
        <translation>Active ou désactive l&apos;anneau, ou l&apos;inverse, puis quitte.</translation>
    </message>
    <message>
        <source>Prints the device&apos;s status, the mix level and the ring, and exits.</source>
        <translation>Affiche l&apos;état de l&apos;appareil, le niveau de mixage et l&apos;anneau, puis quitte.</translation>
    </message>
    <message>
        <source>Ends the running panel, saving as Quit does, and exits.</source>
        <translation>Termine le panneau en cours d&apos;exécution en enregistrant comme Quitter, puis quitte.</translation>
    </message>
    <message>
        <source>--mix takes a level from 0 to 32, or a step +N or -N, not &apos;%1&apos;</source>
        <translation>--mix attend un niveau de 0 à 32, ou un pas +N ou -N, pas « %1 »</translation>
    </message>
    <message>
        <source>--ring takes on, off or toggle, not &apos;%1&apos;</source>
        <translation>--ring attend on, off ou toggle, pas « %1 »</translation>
    </message>
    <message>
        <source>The control panel of the %1: its mix level and its ring.</source>
        <translation>Le panneau de commande du %1 : son niveau de mixage et son Ring.</translation>
    </message>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Affiche cette aide et quitte.</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>Affiche la version et quitte.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argument inattendu « %1 »</translation>
    </message>
    <message>
        <source>no folder for the autostart entry: %1</source>
        <translation>aucun dossier pour l&apos;entrée de démarrage automatique : %1</translation>
    </message>
    <message>
        <source>no display: running without a window; a launch on a desktop takes over, and rifftap-panel --quit ends it</source>
        <translation>pas d&apos;affichage : fonctionne sans fenêtre ; un lancement sur un bureau prend le relais, et rifftap-panel --quit l&apos;arrête</translation>
    </message>
    <message>
        <source>a launch with a display takes over: ending</source>
        <translation>un lancement avec affichage prend le relais : arrêt</translation>
    </message>
    <message>
        <source>&lt;p&gt;%1 sets the mix level and the ring of a MIDI device named &lt;b&gt;%2&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;It looks for that name among the ALSA sequencer&apos;s MIDI destinations when it starts and then twice a second. While the device is missing, the controls are disabled; when it appears, the panel brings it to the slider&apos;s level and the checkbox&apos;s ring setting.&lt;/p&gt;&lt;p&gt;While &lt;i&gt;Keep Running in the Background&lt;/i&gt; is checked in the panel&apos;s menu, closing the window only hides it: the panel keeps the device set, also after the computer wakes from sleep. Its icon in the system tray brings the window back, or, where the desktop has no tray, starting the panel again does. Unchecked, closing the window ends the panel. Quit always ends it.&lt;/p&gt;&lt;p&gt;The slider, the checkbox and the window position are saved when the window closes. Without the device, try the panel with &lt;tt&gt;rifftap-emulator&lt;/tt&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;%1 règle le niveau de mixage et le Ring d&apos;un appareil MIDI nommé &lt;b&gt;%2&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;Il cherche ce nom parmi les destinations MIDI du séquenceur ALSA au démarrage, puis deux fois par seconde. Tant que l&apos;appareil est absent, les commandes sont désactivées ; dès qu&apos;il apparaît, le panneau l&apos;amène au niveau du curseur et au réglage Ring de la case.&lt;/p&gt;&lt;p&gt;Tant que &lt;i&gt;Continuer en arrière-plan&lt;/i&gt; est coché dans le menu du panneau, fermer la fenêtre ne fait que la masquer : le panneau garde l&apos;appareil réglé, même après la sortie de veille de l&apos;ordinateur. Son icône dans la zone de notification fait revenir la fenêtre, ou, là où le bureau n&apos;a pas de zone de notification, un nouveau lancement du panneau. Décoché, fermer la fenêtre arrête le panneau. « Quitter » l&apos;arrête toujours.&lt;/p&gt;&lt;p&gt;Le curseur, la case et la position de la fenêtre sont enregistrés à la fermeture de la fenêtre. Sans l&apos;appareil, essayez le panneau avec &lt;tt&gt;rifftap-emulator&lt;/tt&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>no system tray to wait in, and &quot;Keep Running in the Background&quot; is off: showing the window</source>
        <translation>aucune zone de notification où attendre, et « Continuer en arrière-plan » est désactivé : la fenêtre s&apos;affiche</translation>
    </message>
    <message>
        <source>the system tray has gone, and &quot;Keep Running in the Background&quot; is off: showing the window</source>
        <translation>la zone de notification a disparu, et « Continuer en arrière-plan » est désactivé : la fenêtre s&apos;affiche</translation>
    </message>
    <message>
        <source>To show its window, start %1 again (from the applications menu, say). To end it, run rifftap-panel --quit, or uncheck &quot;Keep Running in the Background&quot; in its window&apos;s menu and close the window.</source>
        <extracomment>%1 is the program&apos;s name; &quot;Keep Running in the Background&quot; is the window&apos;s menu item of that name.</extracomment>
        <translation>Pour afficher sa fenêtre, relancez %1 (depuis le menu des applications, par exemple). Pour l&apos;arrêter, lancez rifftap-panel --quit, ou décochez « Continuer en arrière-plan » dans le menu de sa fenêtre et fermez la fenêtre.</translation>
    </message>
    <message>
        <source>%1 keeps running in the background and keeps the device set.</source>
        <translation>%1 continue en arrière-plan et garde l&apos;appareil réglé.</translation>
    </message>
    <message>
        <source>The system tray has gone; %1 keeps running in the background and keeps the device set.</source>
        <translation>La zone de notification a disparu ; %1 continue en arrière-plan et garde l&apos;appareil réglé.</translation>
    </message>
    <message>
        <source>Starts with the window hidden, in the system tray or the background; with no display, without a window.</source>
        <translation>Démarre avec la fenêtre masquée, dans la zone de notification ou en arrière-plan ; sans affichage, sans fenêtre.</translation>
    </message>
    <message>
        <source>no display: the one DISPLAY or WAYLAND_DISPLAY names does not answer (with neither set, the panel runs without a window)</source>
        <translation>pas d&apos;affichage : celui que nomme DISPLAY ou WAYLAND_DISPLAY ne répond pas (si aucune n&apos;est définie, le panneau fonctionne sans fenêtre)</translation>
    </message>
    <message>
        <source>--%1 is given more than once</source>
        <translation>--%1 est donnée plus d&apos;une fois</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Essayez « %1 --help » pour plus d&apos;informations.</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>is a symbolic link to %1, not to a regular file</source>
        <translation>est un lien symbolique vers %1, pas vers un fichier ordinaire</translation>
    </message>
    <message>
        <source>is larger than %1 KiB</source>
        <translation>dépasse %1 Kio</translation>
    </message>
    <message>
        <source>%1 %2: it is not taken for an entry that starts the panel, nor replaced; it is left alone</source>
        <translation>%1 %2 : ce n&apos;est pas pris pour une entrée qui lance le panneau, ni remplacé ; il est laissé tel quel</translation>
    </message>
    <message>
        <source>%1: no display: the X server of DISPLAY=%2 took the connection but did not answer in %3 s</source>
        <extracomment>%1 is the program&apos;s name, %2 the value of DISPLAY, %3 the seconds waited.</extracomment>
        <translation>%1 : pas d&apos;affichage : le serveur X de DISPLAY=%2 a accepté la connexion mais n&apos;a pas répondu en %3 s</translation>
    </message>
    <message>
        <source>With --status or --list: prints it as JSON.</source>
        <translation>Avec --status ou --list : l&apos;affiche en JSON.</translation>
    </message>
    <message>
        <source>Prints the units of the device present, one a line: the id, the sequencer address, and * at the one driven; and exits.</source>
        <translation>Affiche les unités de l&apos;appareil présentes, une par ligne : l&apos;identifiant, l&apos;adresse du séquenceur, et * pour celle qui est pilotée ; puis quitte.</translation>
    </message>
    <message>
        <source>With --mix, --ring or --status: acts on the unit ID (as --list shows it). Alone: the panel drives that unit from now on, starting if none runs.</source>
        <translation>Avec --mix, --ring ou --status : agit sur l&apos;unité ID (telle que --list l&apos;affiche). Seule : le panneau pilote désormais cette unité, et démarre si aucun n&apos;est en cours d&apos;exécution.</translation>
    </message>
    <message>
        <source>--device takes the id of a unit, as --list shows it, not &apos;%1&apos;</source>
        <translation>--device attend l&apos;identifiant d&apos;une unité, tel que --list l&apos;affiche, pas « %1 »</translation>
    </message>
    <message>
        <source>--json goes with --status or --list</source>
        <translation>--json va avec --status ou --list</translation>
    </message>
    <message>
        <source>--list does not go with --mix, --ring, --status, --quit or --device</source>
        <translation>--list ne va pas avec --mix, --ring, --status, --quit ni --device</translation>
    </message>
    <message>
        <source>--device does not go with --quit or --autostart</source>
        <translation>--device ne va pas avec --quit ni --autostart</translation>
    </message>
    <message>
        <source>--mix, --ring, --status, --list and --quit do not go with --autostart or --hidden</source>
        <translation>--mix, --ring, --status, --list et --quit ne vont pas avec --autostart ni --hidden</translation>
    </message>
    <message>
        <source>&lt;p&gt;With several units of the device plugged in, the &lt;i&gt;Unit&lt;/i&gt; menu lists them by their ids; the one checked is the one the panel drives. Each unit keeps its own level and ring, and the unit chosen last is driven again whenever it is plugged in.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Quand plusieurs unités de l&apos;appareil sont branchées, le menu &lt;i&gt;Unité&lt;/i&gt; les liste par leurs identifiants ; celle qui est cochée est celle que le panneau pilote. Chaque unité garde son propre niveau et son anneau, et l&apos;unité choisie en dernier est de nouveau pilotée dès qu&apos;elle est branchée.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>RuntimeFolder</name>
    <message>
        <source>cannot be made: %1</source>
        <translation>ne peut pas être créé : %1</translation>
    </message>
    <message>
        <source>cannot be used: %1</source>
        <translation>ne peut pas être utilisé : %1</translation>
    </message>
    <message>
        <source>is not a folder</source>
        <translation>n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>belongs to another user</source>
        <translation>appartient à un autre utilisateur</translation>
    </message>
    <message>
        <source>is open to other users</source>
        <translation>est ouvert aux autres utilisateurs</translation>
    </message>
    <message>
        <source>is too long a path for a socket</source>
        <translation>est un chemin trop long pour une socket</translation>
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
        <translation>%1 %2 : %3 ; il sera conservé sous %4 au prochain enregistrement des réglages</translation>
    </message>
    <message>
        <source>starting with the defaults</source>
        <translation>démarrage avec les valeurs par défaut</translation>
    </message>
    <message>
        <source>the values on its readable lines are used</source>
        <translation>les valeurs de ses lignes lisibles sont utilisées</translation>
    </message>
    <message>
        <source>%1 %2: the settings are read from it but not saved</source>
        <translation>%1 %2 : les réglages y sont lus mais pas enregistrés</translation>
    </message>
    <message>
        <source>%1 %2: starting with the defaults, and the settings are not saved</source>
        <translation>%1 %2 : démarrage avec les valeurs par défaut, et les réglages ne sont pas enregistrés</translation>
    </message>
    <message>
        <source>%1 %2; saving without it</source>
        <translation>%1 %2 ; enregistrement sans lui</translation>
    </message>
    <message>
        <source>the setting &quot;%1&quot; has a name that cannot be saved</source>
        <translation>le réglage « %1 » a un nom qui ne peut pas être enregistré</translation>
    </message>
    <message>
        <source>could not save the settings to %1: they do not fit in %2 KiB</source>
        <translation>impossible d&apos;enregistrer les réglages dans %1 : ils ne tiennent pas dans %2 Kio</translation>
    </message>
    <message>
        <source>could not keep %1 as %2 (%3): the settings are not saved, and it is left as it is</source>
        <translation>impossible de conserver %1 sous %2 (%3) : les réglages ne sont pas enregistrés, et il reste tel quel</translation>
    </message>
    <message>
        <source>dropped %1 settings this panel does not use, so that %2 stays within %3 KiB; the file as it was is kept as %4</source>
        <translation>%1 réglages que ce panneau n&apos;utilise pas ont été omis pour que %2 reste sous %3 Kio ; le fichier tel qu&apos;il était est conservé sous %4</translation>
    </message>
    <message>
        <source>could not save the settings to %1: %2; the file keeps its previous values</source>
        <translation>impossible d&apos;enregistrer les réglages dans %1 : %2 ; le fichier garde ses valeurs précédentes</translation>
    </message>
    <message>
        <source>could not keep the damaged %1 as %2 (%3): the settings are not saved, and it is left as it is</source>
        <translation>impossible de conserver le fichier endommagé %1 sous %2 (%3) : les réglages ne sont pas enregistrés, et il reste tel quel</translation>
    </message>
    <message>
        <source>kept the damaged %1 as %2</source>
        <translation>le fichier endommagé %1 est conservé sous %2</translation>
    </message>
    <message>
        <source>%1 %2: the settings are not saved</source>
        <translation>%1 %2 : les réglages ne sont pas enregistrés</translation>
    </message>
    <message>
        <source>is a chain of symbolic links too long to follow, not a regular file</source>
        <translation>est une chaîne de liens symboliques trop longue à suivre, pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>ne peut pas être lu : %1</translation>
    </message>
    <message>
        <source>is larger than %1 KiB</source>
        <translation>fait plus de %1 Kio</translation>
    </message>
    <message>
        <source>is read-only</source>
        <translation>est en lecture seule</translation>
    </message>
    <message>
        <source>has a line that is not a setting (line %1)</source>
        <translation>a une ligne qui n&apos;est pas un réglage (ligne %1)</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>no folder for the settings (%1): starting with the defaults, and the settings are not saved</source>
        <translation>aucun dossier pour les réglages (%1) : démarrage avec les valeurs par défaut, et les réglages ne sont pas enregistrés</translation>
    </message>
    <message>
        <source>no settings file, so no lock for it</source>
        <translation>aucun fichier de réglages, donc aucun verrou pour lui</translation>
    </message>
</context>
<context>
    <name>SettingsWriter</name>
    <message>
        <source>%1; going on without it</source>
        <translation>%1 ; on continue sans lui</translation>
    </message>
    <message>
        <source>%1 is held: another panel or a command changes the settings; waiting up to %2 s</source>
        <translation>%1 est pris : un autre panneau ou une commande modifie les réglages ; attente jusqu&apos;à %2 s</translation>
    </message>
    <message>
        <source>another panel runs with the settings in %1, in another session or environment (its socket is not where this launch looks): ending, so that it stays their only writer</source>
        <translation>un autre panneau fonctionne avec les réglages de %1, dans une autre session ou un autre environnement (sa socket n&apos;est pas là où ce lancement la cherche) : fin, pour qu&apos;il reste le seul à les écrire</translation>
    </message>
    <message>
        <source>%1 %2; running without it</source>
        <translation>%1 %2 ; fonctionnement sans lui</translation>
    </message>
    <message>
        <source>%1; waiting up to %2 s for the change in progress to be saved</source>
        <translation>%1 ; attente jusqu&apos;à %2 s que la modification en cours soit enregistrée</translation>
    </message>
    <message>
        <source>%1; starting with the settings as they are</source>
        <translation>%1 ; démarrage avec les réglages tels qu&apos;ils sont</translation>
    </message>
    <message>
        <source>%1: waiting up to %2 s for its change</source>
        <translation>%1 : attente jusqu&apos;à %2 s de sa modification</translation>
    </message>
    <message>
        <source>%1 %2; changing the settings without it</source>
        <translation>%1 %2 ; les réglages sont modifiés sans lui</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>already running: its window is brought to the front</source>
        <translation>déjà lancé : sa fenêtre est mise au premier plan</translation>
    </message>
    <message>
        <source>already running, but it did not answer</source>
        <translation>déjà lancé, mais il n&apos;a pas répondu</translation>
    </message>
    <message>
        <source>no private runtime folder for the socket that keeps this panel the only one (%1); running without it</source>
        <translation>aucun dossier d&apos;exécution privé pour la socket qui garde ce panneau unique (%1) ; fonctionnement sans elle</translation>
    </message>
    <message>
        <source>%1; keeping the socket in %2 instead</source>
        <translation>%1 ; la socket est placée dans %2 à la place</translation>
    </message>
    <message>
        <source>%1 %2; deciding without it</source>
        <translation>%1 %2 ; décision sans lui</translation>
    </message>
    <message>
        <source>nothing answers on %1, and it is not removed %2; running without it</source>
        <translation>rien ne répond sur %1, et elle n&apos;est pas supprimée %2 ; fonctionnement sans elle</translation>
    </message>
    <message>
        <source>(it is not a socket)</source>
        <translation>(ce n&apos;est pas une socket)</translation>
    </message>
    <message>
        <source>without the lock</source>
        <translation>sans le verrou</translation>
    </message>
    <message>
        <source>cannot connect to %1 (%2); running without it</source>
        <translation>impossible de se connecter à %1 (%2) ; fonctionnement sans elle</translation>
    </message>
    <message>
        <source>cannot listen on %1 (%2); running without it</source>
        <translation>impossible d&apos;écouter sur %1 (%2) ; fonctionnement sans elle</translation>
    </message>
    <message>
        <source>the panel running without a display did not hand over; it keeps running</source>
        <translation>le panneau qui fonctionne sans affichage n&apos;a pas passé le relais ; il continue</translation>
    </message>
    <message>
        <source>took over from the panel that ran without a display, with the values it saved</source>
        <translation>relais pris du panneau qui fonctionnait sans affichage, avec les valeurs qu&apos;il a enregistrées</translation>
    </message>
    <message>
        <source>already running; rifftap-panel --status tells its state</source>
        <translation>déjà lancé ; rifftap-panel --status indique son état</translation>
    </message>
    <message>
        <source>already running: asked the running panel to show its window</source>
        <translation>déjà lancé : le panneau en cours d&apos;exécution a été prié d&apos;afficher sa fenêtre</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>No MIDI sequencer: load the snd-seq module</source>
        <translation>Aucun séquenceur MIDI : chargez le module snd-seq</translation>
    </message>
    <message>
        <source>Looking for %1…</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>Recherche de %1…</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>Connecté à %1</translation>
    </message>
    <message>
        <source>Connected to %1 (%2)</source>
        <extracomment>%1 is the device&apos;s name, never translated; %2 its sequencer address, as &quot;20:0&quot;.</extracomment>
        <translation>Connecté à %1 (%2)</translation>
    </message>
    <message>
        <source>%1 does not accept messages</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>%1 n&apos;accepte pas les messages</translation>
    </message>
    <message>
        <source>%1 is in use by %2 (pid %3)</source>
        <extracomment>%1 is the device&apos;s name, %2 the name of the program that holds it (as &quot;jackd&quot;), neither translated; %3 its process id.</extracomment>
        <translation>%1 est utilisé par %2 (pid %3)</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>%1 est utilisé par un autre programme</translation>
    </message>
    <message>
        <source>%1 — %2, %3 of %4 units</source>
        <extracomment>%1 is the device&apos;s status (&quot;Connected to Velmorant RiffTap Pro (20:0)&quot;), %2 the id of the unit it drives (as &quot;RTP0002&quot;, never translated), %3 its place among the %4 units of the device present.</extracomment>
        <translation>%1 — %2, %3 sur %4 unités</translation>
    </message>
    <message>
        <source>%1 — %2, the unit chosen, is not present</source>
        <extracomment>%1 is the device&apos;s status (&quot;Looking for Velmorant RiffTap Pro…&quot;), %2 the id of the unit last chosen (as &quot;RTP0002&quot;, never translated), which the panel waits for while other units are present.</extracomment>
        <translation>%1 — %2, l&apos;unité choisie, n&apos;est pas présente</translation>
    </message>
</context>
<context>
    <name>TerminationSignals</name>
    <message>
        <source>cannot catch SIGINT, SIGTERM and SIGHUP (%1): they end the panel at once, without saving its settings</source>
        <translation>impossible d&apos;intercepter SIGINT, SIGTERM et SIGHUP (%1) : ils arrêtent le panneau aussitôt, sans enregistrer ses réglages</translation>
    </message>
</context>
<context>
    <name>UnitListing</name>
    <message>
        <source>(an id made of the client&apos;s number: it can change when the units are plugged in another order)</source>
        <translation>(un identifiant fait du numéro du client : il peut changer quand les unités sont branchées dans un autre ordre)</translation>
    </message>
    <message>
        <source>no unit %1 is known, and none is present</source>
        <extracomment>%1 is a unit&apos;s id as the user gave it.</extracomment>
        <translation>aucune unité %1 n&apos;est connue, et aucune n&apos;est présente</translation>
    </message>
    <message>
        <source>no unit %1 is known; the units present are %2</source>
        <extracomment>%1 is a unit&apos;s id as the user gave it, %2 the ids of the units present, separated by commas.</extracomment>
        <translation>aucune unité %1 n&apos;est connue ; les unités présentes sont %2</translation>
    </message>
</context>
<context>
    <name>UnitMenu</name>
    <message>
        <source>&amp;Unit</source>
        <translation>&amp;Unité</translation>
    </message>
</context>
<context>
    <name>UserFolders</name>
    <message>
        <source>HOME is &quot;%1&quot;, which is not an absolute path</source>
        <translation>HOME vaut « %1 », qui n&apos;est pas un chemin absolu</translation>
    </message>
    <message>
        <source>HOME is not set, and the password database has no entry for this user</source>
        <translation>HOME n&apos;est pas défini, et la base des mots de passe n&apos;a aucune entrée pour cet utilisateur</translation>
    </message>
    <message>
        <source>HOME is not set, and the password database gives %1 no absolute home folder</source>
        <translation>HOME n&apos;est pas défini, et la base des mots de passe ne donne à %1 aucun dossier personnel absolu</translation>
    </message>
</context>
</TS>
