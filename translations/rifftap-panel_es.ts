<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AutoMenuTitles</name>
    <message>
        <source>About %1</source>
        <translation>Acerca de %1</translation>
    </message>
    <message>
        <source>Hide %1</source>
        <translation>Ocultar %1</translation>
    </message>
    <message>
        <source>Quit %1</source>
        <translation>Salir de %1</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>Ayuda de %1</translation>
    </message>
</context>
<context>
    <name>ControlCommand</name>
    <message>
        <source>the running panel did not answer (%1)</source>
        <translation>el panel en ejecución no ha respondido (%1)</translation>
    </message>
    <message>
        <source>the running panel made the change but could not save it</source>
        <translation>el panel en ejecución ha hecho el cambio, pero no ha podido guardarlo</translation>
    </message>
    <message>
        <source>no panel is running: there is none to quit</source>
        <translation>no hay ningún panel en ejecución: no hay ninguno que cerrar</translation>
    </message>
    <message>
        <source>a panel is running but does not answer</source>
        <translation>hay un panel en ejecución, pero no responde</translation>
    </message>
    <message>
        <source>no private runtime folder to reach a running panel through (%1): a panel that runs is found by its lock beside the settings</source>
        <translation>no hay carpeta privada de ejecución a través de la que llegar a un panel en ejecución (%1): un panel en ejecución se reconoce por su bloqueo junto a los ajustes</translation>
    </message>
    <message>
        <source>the settings stay locked by another process: nothing is changed</source>
        <translation>los ajustes siguen bloqueados por otro proceso: no se cambia nada</translation>
    </message>
    <message>
        <source>a panel runs with the settings in %1, but without a runtime folder it cannot be reached from here; nothing is changed</source>
        <translation>hay un panel en ejecución con los ajustes de %1, pero sin carpeta de ejecución no se puede llegar a él desde aquí; no se cambia nada</translation>
    </message>
    <message>
        <source>a panel runs with the settings in %1, but not at %2 (it was started in another session, or with another XDG_RUNTIME_DIR), so it cannot be reached from here; nothing is changed</source>
        <translation>hay un panel en ejecución con los ajustes de %1, pero no en %2 (se inició en otra sesión o con otro XDG_RUNTIME_DIR), así que no se puede llegar a él desde aquí; no se cambia nada</translation>
    </message>
    <message>
        <source>cannot write the status (%1)</source>
        <translation>no se puede escribir el estado (%1)</translation>
    </message>
</context>
<context>
    <name>DBusInterface</name>
    <message>
        <source>no session bus (%1): running without the D-Bus interface</source>
        <translation>no hay bus de sesión (%1): funciona sin la interfaz D-Bus</translation>
    </message>
    <message>
        <source>cannot register %1 on the session bus</source>
        <translation>no se puede registrar %1 en el bus de sesión</translation>
    </message>
    <message>
        <source>the session bus name %1 is taken (%2): running without it</source>
        <translation>el nombre %1 del bus de sesión ya está ocupado (%2): funciona sin él</translation>
    </message>
    <message>
        <source>the session bus has not answered for %1 s: running without the D-Bus interface until it does</source>
        <translation>el bus de sesión no responde desde hace %1 s: funciona sin la interfaz D-Bus hasta que responda</translation>
    </message>
</context>
<context>
    <name>FileKind</name>
    <message>
        <source>a regular file</source>
        <translation>un archivo normal</translation>
    </message>
    <message>
        <source>a FIFO</source>
        <translation>una FIFO</translation>
    </message>
    <message>
        <source>a character device</source>
        <translation>un dispositivo de caracteres</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>un dispositivo de bloques</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>un socket</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>una carpeta</translation>
    </message>
    <message>
        <source>a symbolic link</source>
        <translation>un enlace simbólico</translation>
    </message>
    <message>
        <source>a file of an unknown kind</source>
        <translation>un archivo de tipo desconocido</translation>
    </message>
    <message>
        <source>is %1, not a regular file</source>
        <translation>es %1, no un archivo normal</translation>
    </message>
</context>
<context>
    <name>FileLock</name>
    <message>
        <source>cannot be opened: %1</source>
        <translation>no se puede abrir: %1</translation>
    </message>
    <message>
        <source>is a symbolic link, not a regular file</source>
        <translation>es un enlace simbólico, no un archivo normal</translation>
    </message>
    <message>
        <source>is held by another process</source>
        <translation>lo tiene otro proceso</translation>
    </message>
    <message>
        <source>cannot be locked: %1</source>
        <translation>no se puede bloquear: %1</translation>
    </message>
</context>
<context>
    <name>InterfaceLoader</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>no se puede leer %1: %2</translation>
    </message>
    <message>
        <source>cannot build %1: %2</source>
        <translation>no se puede construir %1: %2</translation>
    </message>
</context>
<context>
    <name>LocalLine</name>
    <message>
        <source>the path is longer than a socket address holds</source>
        <translation>la ruta es más larga de lo que cabe en una dirección de socket</translation>
    </message>
    <message>
        <source>no answer</source>
        <translation>sin respuesta</translation>
    </message>
    <message>
        <source>closed without an answer</source>
        <translation>cerrado sin respuesta</translation>
    </message>
    <message>
        <source>an answer longer than %1 bytes</source>
        <translation>una respuesta de más de %1 bytes</translation>
    </message>
    <message>
        <source>cannot take a connection on %1 (%2); closing the oldest ones, the socket stays</source>
        <translation>no se puede aceptar una conexión en %1 (%2); se cierran las más antiguas, el socket se queda</translation>
    </message>
    <message>
        <source>the socket %1 failed (%2); listening on it again</source>
        <translation>el socket %1 falló (%2); se vuelve a escuchar en él</translation>
    </message>
    <message>
        <source>the socket %1 failed (%2) and cannot listen again: %3</source>
        <translation>el socket %1 falló (%2) y no puede volver a escuchar: %3</translation>
    </message>
    <message>
        <source>turned a connection on %1 away: the panel keeps its last %2 descriptors for itself</source>
        <translation>se rechazó una conexión en %1: el panel se reserva sus últimos %2 descriptores</translation>
    </message>
    <message>
        <source>cannot make it private: %1</source>
        <translation>no se puede hacer privado: %1</translation>
    </message>
    <message>
        <source>too busy to read the request</source>
        <translation>demasiado ocupado para leer la petición</translation>
    </message>
</context>
<context>
    <name>OfflineControl</name>
    <message>
        <source>cannot save the settings in %1</source>
        <translation>no se pueden guardar los ajustes en %1</translation>
    </message>
</context>
<context>
    <name>PanelState</name>
    <message>
        <source>on</source>
        <translation>activado</translation>
    </message>
    <message>
        <source>off</source>
        <translation>desactivado</translation>
    </message>
    <message>
        <source>%1; mix %2; ring %3</source>
        <extracomment>%1 is the device&apos;s status (&quot;Connected to Velmorant RiffTap Pro (20:0)&quot;), %2 the level (0 to 32), %3 on or off.</extracomment>
        <translation>%1; nivel de mezcla %2; anillo %3</translation>
    </message>
</context>
<context>
    <name>PanelTray</name>
    <message>
        <source>Start at Login</source>
        <translation>Iniciar al iniciar sesión</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>Hide Window</source>
        <translation>Ocultar la ventana</translation>
    </message>
    <message>
        <source>Show Window</source>
        <translation>Mostrar la ventana</translation>
    </message>
</context>
<context>
    <name>PanelWindow</name>
    <message>
        <source>&amp;Mix level: 0</source>
        <translation>Nivel de &amp;mezcla: 0</translation>
    </message>
    <message>
        <source>The device&apos;s mix level, 0 to 32</source>
        <translation>El nivel de mezcla del dispositivo, de 0 a 32</translation>
    </message>
    <message>
        <source>Mix level</source>
        <translation>Nivel de mezcla</translation>
    </message>
    <message>
        <source>Rin&amp;g</source>
        <translation>Rin&amp;g</translation>
    </message>
    <message>
        <source>The device&apos;s ring setting</source>
        <translation>El ajuste Ring del dispositivo</translation>
    </message>
    <message>
        <source>Ring</source>
        <translation>Ring</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>A&amp;yuda</translation>
    </message>
    <message>
        <source>Keep Running in the Background</source>
        <translation>Seguir en segundo plano</translation>
    </message>
    <message>
        <source>Start at Login</source>
        <translation>Iniciar al iniciar sesión</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Version %2&lt;/p&gt;&lt;p&gt;The control panel of the %3.&lt;/p&gt;&lt;p&gt;Copyright © 2026 The RiffTap Panel developers.&lt;br&gt;Free software under the MIT licence.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%4&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;</source>
        <extracomment>%1 is the program&apos;s name, %2 its version, %3 the device&apos;s name (never translated), %4 the homepage&apos;s address.</extracomment>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;p&gt;Versión %2&lt;/p&gt;&lt;p&gt;El panel de control del %3.&lt;/p&gt;&lt;p&gt;Copyright © 2026 The RiffTap Panel developers.&lt;br&gt;Software libre bajo la licencia MIT.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;%4&quot;&gt;%4&lt;/a&gt;&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Acerca de %1</translation>
    </message>
    <message>
        <source>%1 Help</source>
        <translation>Ayuda de %1</translation>
    </message>
    <message>
        <source>%1 keeps running in the system tray and keeps the device set; Quit from the icon&apos;s menu ends it</source>
        <translation>%1 sigue en la bandeja del sistema y mantiene el dispositivo ajustado; «Salir» en el menú del icono lo cierra</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>no se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>%1 is a folder; leaving it alone</source>
        <translation>%1 es una carpeta; se deja como está</translation>
    </message>
    <message>
        <source>cannot remove %1: %2</source>
        <translation>no se puede eliminar %1: %2</translation>
    </message>
    <message>
        <source>%1: starts at login, with its window hidden (%2)
</source>
        <translation>%1: se inicia al iniciar sesión, con la ventana oculta (%2)
</translation>
    </message>
    <message>
        <source>%1: does not start at login
</source>
        <translation>%1: no se inicia al iniciar sesión
</translation>
    </message>
    <message>
        <source>Starts the panel at login with its window hidden (on), or no longer (off), and exits.</source>
        <translation>Inicia el panel al iniciar sesión con la ventana oculta (on), o ya no (off), y sale.</translation>
    </message>
    <message>
        <source>--autostart takes on or off, not &apos;%1&apos;</source>
        <translation>--autostart admite on u off, no «%1»</translation>
    </message>
    <message>
        <source>&amp;Mix level: %1</source>
        <translation>Nivel de &amp;mezcla: %1</translation>
    </message>
    <message>
        <source>Sets the mix level to N (0 to 32), or steps it up or down by N (+N, -N), and exits.</source>
        <translation>Fija el nivel de mezcla en N (0 a 32), o lo sube o baja en N (+N, -N), y sale.</translation>
    </message>
    <message>
        <source>Switches the ring on or off, or toggles it, and exits.</source>
        <translation>Activa o desactiva el anillo, o lo invierte, y sale.</translation>
    </message>
    <message>
        <source>Prints the device&apos;s status, the mix level and the ring, and exits.</source>
        <translation>Muestra el estado del dispositivo, el nivel de mezcla y el anillo, y sale.</translation>
    </message>
    <message>
        <source>Ends the running panel, saving as Quit does, and exits.</source>
        <translation>Cierra el panel en ejecución guardando como Salir, y sale.</translation>
    </message>
    <message>
        <source>--mix takes a level from 0 to 32, or a step +N or -N, not &apos;%1&apos;</source>
        <translation>--mix espera un nivel de 0 a 32, o un paso +N o -N, no «%1»</translation>
    </message>
    <message>
        <source>--ring takes on, off or toggle, not &apos;%1&apos;</source>
        <translation>--ring espera on, off o toggle, no «%1»</translation>
    </message>
    <message>
        <source>The control panel of the %1: its mix level and its ring.</source>
        <translation>El panel de control del %1: su nivel de mezcla y su Ring.</translation>
    </message>
    <message>
        <source>Displays this help and exits.</source>
        <translation>Muestra esta ayuda y sale.</translation>
    </message>
    <message>
        <source>Displays the version and exits.</source>
        <translation>Muestra la versión y sale.</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>argumento inesperado «%1»</translation>
    </message>
    <message>
        <source>no folder for the autostart entry: %1</source>
        <translation>no hay carpeta para la entrada de inicio automático: %1</translation>
    </message>
    <message>
        <source>no display: running without a window; a launch on a desktop takes over, and rifftap-panel --quit ends it</source>
        <translation>sin pantalla: funciona sin ventana; un inicio en un escritorio toma el relevo, y rifftap-panel --quit lo termina</translation>
    </message>
    <message>
        <source>a launch with a display takes over: ending</source>
        <translation>un inicio con pantalla toma el relevo: terminando</translation>
    </message>
    <message>
        <source>&lt;p&gt;%1 sets the mix level and the ring of a MIDI device named &lt;b&gt;%2&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;It looks for that name among the ALSA sequencer&apos;s MIDI destinations when it starts and then twice a second. While the device is missing, the controls are disabled; when it appears, the panel brings it to the slider&apos;s level and the checkbox&apos;s ring setting.&lt;/p&gt;&lt;p&gt;While &lt;i&gt;Keep Running in the Background&lt;/i&gt; is checked in the panel&apos;s menu, closing the window only hides it: the panel keeps the device set, also after the computer wakes from sleep. Its icon in the system tray brings the window back, or, where the desktop has no tray, starting the panel again does. Unchecked, closing the window ends the panel. Quit always ends it.&lt;/p&gt;&lt;p&gt;The slider, the checkbox and the window position are saved when the window closes. Without the device, try the panel with &lt;tt&gt;rifftap-emulator&lt;/tt&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;%1 ajusta el nivel de mezcla y el Ring de un dispositivo MIDI llamado &lt;b&gt;%2&lt;/b&gt;.&lt;/p&gt;&lt;p&gt;Busca ese nombre entre los destinos MIDI del secuenciador ALSA al iniciarse y después dos veces por segundo. Mientras falta el dispositivo, los controles están desactivados; cuando aparece, el panel lo lleva al nivel del control deslizante y al ajuste Ring de la casilla.&lt;/p&gt;&lt;p&gt;Mientras &lt;i&gt;Seguir en segundo plano&lt;/i&gt; esté marcado en el menú del panel, cerrar la ventana solo la oculta: el panel mantiene el dispositivo ajustado, también cuando el ordenador sale de la suspensión. Su icono en la bandeja del sistema recupera la ventana o, donde el escritorio no tiene bandeja, volver a iniciar el panel. Desmarcado, cerrar la ventana cierra el panel. «Salir» siempre lo cierra.&lt;/p&gt;&lt;p&gt;El control deslizante, la casilla y la posición de la ventana se guardan al cerrarse la ventana. Sin el dispositivo, pruebe el panel con &lt;tt&gt;rifftap-emulator&lt;/tt&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>no system tray to wait in, and &quot;Keep Running in the Background&quot; is off: showing the window</source>
        <translation>no hay bandeja del sistema donde esperar y «Seguir en segundo plano» está desactivado: se muestra la ventana</translation>
    </message>
    <message>
        <source>the system tray has gone, and &quot;Keep Running in the Background&quot; is off: showing the window</source>
        <translation>la bandeja del sistema ha desaparecido y «Seguir en segundo plano» está desactivado: se muestra la ventana</translation>
    </message>
    <message>
        <source>To show its window, start %1 again (from the applications menu, say). To end it, run rifftap-panel --quit, or uncheck &quot;Keep Running in the Background&quot; in its window&apos;s menu and close the window.</source>
        <extracomment>%1 is the program&apos;s name; &quot;Keep Running in the Background&quot; is the window&apos;s menu item of that name.</extracomment>
        <translation>Para mostrar su ventana, vuelva a iniciar %1 (desde el menú de aplicaciones, por ejemplo). Para cerrarlo, ejecute rifftap-panel --quit, o desmarque «Seguir en segundo plano» en el menú de su ventana y cierre la ventana.</translation>
    </message>
    <message>
        <source>%1 keeps running in the background and keeps the device set.</source>
        <translation>%1 sigue en segundo plano y mantiene el dispositivo ajustado.</translation>
    </message>
    <message>
        <source>The system tray has gone; %1 keeps running in the background and keeps the device set.</source>
        <translation>La bandeja del sistema ha desaparecido; %1 sigue en segundo plano y mantiene el dispositivo ajustado.</translation>
    </message>
    <message>
        <source>Starts with the window hidden, in the system tray or the background; with no display, without a window.</source>
        <translation>Se inicia con la ventana oculta, en la bandeja del sistema o en segundo plano; sin pantalla, sin ventana.</translation>
    </message>
    <message>
        <source>no display: the one DISPLAY or WAYLAND_DISPLAY names does not answer (with neither set, the panel runs without a window)</source>
        <translation>sin pantalla: la que nombra DISPLAY o WAYLAND_DISPLAY no responde (sin ninguna de las dos, el panel funciona sin ventana)</translation>
    </message>
    <message>
        <source>--%1 is given more than once</source>
        <translation>--%1 se da más de una vez</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos; for more information.</source>
        <translation>Pruebe «%1 --help» para más información.</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>no se puede leer: %1</translation>
    </message>
    <message>
        <source>is a symbolic link to %1, not to a regular file</source>
        <translation>es un enlace simbólico a %1, no a un archivo normal</translation>
    </message>
    <message>
        <source>is larger than %1 KiB</source>
        <translation>ocupa más de %1 KiB</translation>
    </message>
    <message>
        <source>%1 %2: it is not taken for an entry that starts the panel, nor replaced; it is left alone</source>
        <translation>%1 %2: no se toma por una entrada que inicie el panel, ni se sustituye; se deja como está</translation>
    </message>
    <message>
        <source>%1: no display: the X server of DISPLAY=%2 took the connection but did not answer in %3 s</source>
        <extracomment>%1 is the program&apos;s name, %2 the value of DISPLAY, %3 the seconds waited.</extracomment>
        <translation>%1: sin pantalla: el servidor X de DISPLAY=%2 aceptó la conexión pero no respondió en %3 s</translation>
    </message>
    <message>
        <source>With --status or --list: prints it as JSON.</source>
        <translation>Con --status o --list: lo muestra en JSON.</translation>
    </message>
    <message>
        <source>Prints the units of the device present, one a line: the id, the sequencer address, and * at the one driven; and exits.</source>
        <translation>Muestra las unidades del dispositivo presentes, una por línea: el identificador, la dirección del secuenciador y * en la que se controla; y sale.</translation>
    </message>
    <message>
        <source>With --mix, --ring or --status: acts on the unit ID (as --list shows it). Alone: the panel drives that unit from now on, starting if none runs.</source>
        <translation>Con --mix, --ring o --status: actúa sobre la unidad ID (como la muestra --list). Sola: el panel controla esa unidad desde ahora, y se inicia si no hay ninguno en ejecución.</translation>
    </message>
    <message>
        <source>--device takes the id of a unit, as --list shows it, not &apos;%1&apos;</source>
        <translation>--device espera el identificador de una unidad, como lo muestra --list, no «%1»</translation>
    </message>
    <message>
        <source>--json goes with --status or --list</source>
        <translation>--json va con --status o --list</translation>
    </message>
    <message>
        <source>--list does not go with --mix, --ring, --status, --quit or --device</source>
        <translation>--list no va con --mix, --ring, --status, --quit ni --device</translation>
    </message>
    <message>
        <source>--device does not go with --quit or --autostart</source>
        <translation>--device no va con --quit ni --autostart</translation>
    </message>
    <message>
        <source>--mix, --ring, --status, --list and --quit do not go with --autostart or --hidden</source>
        <translation>--mix, --ring, --status, --list y --quit no van con --autostart ni --hidden</translation>
    </message>
    <message>
        <source>&lt;p&gt;With several units of the device plugged in, the &lt;i&gt;Unit&lt;/i&gt; menu lists them by their ids; the one checked is the one the panel drives. Each unit keeps its own level and ring, and the unit chosen last is driven again whenever it is plugged in.&lt;/p&gt;</source>
        <translation>&lt;p&gt;Con varias unidades del dispositivo conectadas, el menú &lt;i&gt;Unidad&lt;/i&gt; las lista por sus identificadores; la marcada es la que controla el panel. Cada unidad conserva su propio nivel y su anillo, y la unidad elegida en último lugar vuelve a controlarse en cuanto se conecta.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>RuntimeFolder</name>
    <message>
        <source>cannot be made: %1</source>
        <translation>no se puede crear: %1</translation>
    </message>
    <message>
        <source>cannot be used: %1</source>
        <translation>no se puede usar: %1</translation>
    </message>
    <message>
        <source>is not a folder</source>
        <translation>no es una carpeta</translation>
    </message>
    <message>
        <source>belongs to another user</source>
        <translation>pertenece a otro usuario</translation>
    </message>
    <message>
        <source>is open to other users</source>
        <translation>está abierta a otros usuarios</translation>
    </message>
    <message>
        <source>is too long a path for a socket</source>
        <translation>es una ruta demasiado larga para un socket</translation>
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
        <translation>%1 %2: %3; se guardará como %4 la próxima vez que se guarden los ajustes</translation>
    </message>
    <message>
        <source>starting with the defaults</source>
        <translation>se empieza con los valores predeterminados</translation>
    </message>
    <message>
        <source>the values on its readable lines are used</source>
        <translation>se usan los valores de sus líneas legibles</translation>
    </message>
    <message>
        <source>%1 %2: the settings are read from it but not saved</source>
        <translation>%1 %2: los ajustes se leen de ahí pero no se guardan</translation>
    </message>
    <message>
        <source>%1 %2: starting with the defaults, and the settings are not saved</source>
        <translation>%1 %2: se empieza con los valores predeterminados y los ajustes no se guardan</translation>
    </message>
    <message>
        <source>%1 %2; saving without it</source>
        <translation>%1 %2; se guarda sin él</translation>
    </message>
    <message>
        <source>the setting &quot;%1&quot; has a name that cannot be saved</source>
        <translation>el ajuste «%1» tiene un nombre que no se puede guardar</translation>
    </message>
    <message>
        <source>could not save the settings to %1: they do not fit in %2 KiB</source>
        <translation>no se pudieron guardar los ajustes en %1: no caben en %2 KiB</translation>
    </message>
    <message>
        <source>could not keep %1 as %2 (%3): the settings are not saved, and it is left as it is</source>
        <translation>no se pudo conservar %1 como %2 (%3): los ajustes no se guardan y se deja como está</translation>
    </message>
    <message>
        <source>dropped %1 settings this panel does not use, so that %2 stays within %3 KiB; the file as it was is kept as %4</source>
        <translation>se omitieron %1 ajustes que este panel no usa, para que %2 no pase de %3 KiB; el archivo tal como estaba se conserva como %4</translation>
    </message>
    <message>
        <source>could not save the settings to %1: %2; the file keeps its previous values</source>
        <translation>no se pudieron guardar los ajustes en %1: %2; el archivo conserva sus valores anteriores</translation>
    </message>
    <message>
        <source>could not keep the damaged %1 as %2 (%3): the settings are not saved, and it is left as it is</source>
        <translation>no se pudo conservar el archivo dañado %1 como %2 (%3): los ajustes no se guardan y se deja como está</translation>
    </message>
    <message>
        <source>kept the damaged %1 as %2</source>
        <translation>el archivo dañado %1 se conserva como %2</translation>
    </message>
    <message>
        <source>%1 %2: the settings are not saved</source>
        <translation>%1 %2: los ajustes no se guardan</translation>
    </message>
    <message>
        <source>is a chain of symbolic links too long to follow, not a regular file</source>
        <translation>es una cadena de enlaces simbólicos demasiado larga, no un archivo normal</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>no se puede leer: %1</translation>
    </message>
    <message>
        <source>is larger than %1 KiB</source>
        <translation>ocupa más de %1 KiB</translation>
    </message>
    <message>
        <source>is read-only</source>
        <translation>es de solo lectura</translation>
    </message>
    <message>
        <source>has a line that is not a setting (line %1)</source>
        <translation>tiene una línea que no es un ajuste (línea %1)</translation>
    </message>
    <message>
        <source>cannot make the folder %1</source>
        <translation>no se puede crear la carpeta %1</translation>
    </message>
    <message>
        <source>no folder for the settings (%1): starting with the defaults, and the settings are not saved</source>
        <translation>no hay carpeta para los ajustes (%1): se empieza con los valores predeterminados y los ajustes no se guardan</translation>
    </message>
    <message>
        <source>no settings file, so no lock for it</source>
        <translation>no hay archivo de ajustes, así que tampoco bloqueo para él</translation>
    </message>
</context>
<context>
    <name>SettingsWriter</name>
    <message>
        <source>%1; going on without it</source>
        <translation>%1; se sigue sin él</translation>
    </message>
    <message>
        <source>%1 is held: another panel or a command changes the settings; waiting up to %2 s</source>
        <translation>%1 está ocupado: otro panel o una orden cambia los ajustes; se espera hasta %2 s</translation>
    </message>
    <message>
        <source>another panel runs with the settings in %1, in another session or environment (its socket is not where this launch looks): ending, so that it stays their only writer</source>
        <translation>otro panel está en ejecución con los ajustes de %1, en otra sesión u otro entorno (su socket no está donde lo busca este inicio): se termina, para que siga siendo el único que los escribe</translation>
    </message>
    <message>
        <source>%1 %2; running without it</source>
        <translation>%1 %2; se sigue sin él</translation>
    </message>
    <message>
        <source>%1; waiting up to %2 s for the change in progress to be saved</source>
        <translation>%1; se espera hasta %2 s a que se guarde el cambio en curso</translation>
    </message>
    <message>
        <source>%1; starting with the settings as they are</source>
        <translation>%1; se empieza con los ajustes tal como están</translation>
    </message>
    <message>
        <source>%1: waiting up to %2 s for its change</source>
        <translation>%1: se espera hasta %2 s a que termine su cambio</translation>
    </message>
    <message>
        <source>%1 %2; changing the settings without it</source>
        <translation>%1 %2; los ajustes se cambian sin él</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>already running: its window is brought to the front</source>
        <translation>ya está en marcha: su ventana pasa al frente</translation>
    </message>
    <message>
        <source>already running, but it did not answer</source>
        <translation>ya está en marcha, pero no respondió</translation>
    </message>
    <message>
        <source>no private runtime folder for the socket that keeps this panel the only one (%1); running without it</source>
        <translation>no hay carpeta privada de ejecución para el socket que mantiene este panel como único (%1); se sigue sin él</translation>
    </message>
    <message>
        <source>%1; keeping the socket in %2 instead</source>
        <translation>%1; el socket se guarda en %2 en su lugar</translation>
    </message>
    <message>
        <source>%1 %2; deciding without it</source>
        <translation>%1 %2; se decide sin él</translation>
    </message>
    <message>
        <source>nothing answers on %1, and it is not removed %2; running without it</source>
        <translation>nadie responde en %1 y no se elimina %2; se sigue sin él</translation>
    </message>
    <message>
        <source>(it is not a socket)</source>
        <translation>(no es un socket)</translation>
    </message>
    <message>
        <source>without the lock</source>
        <translation>sin el bloqueo</translation>
    </message>
    <message>
        <source>cannot connect to %1 (%2); running without it</source>
        <translation>no se puede conectar a %1 (%2); se sigue sin él</translation>
    </message>
    <message>
        <source>cannot listen on %1 (%2); running without it</source>
        <translation>no se puede escuchar en %1 (%2); se sigue sin él</translation>
    </message>
    <message>
        <source>the panel running without a display did not hand over; it keeps running</source>
        <translation>el panel que funciona sin pantalla no ha cedido el relevo; sigue en marcha</translation>
    </message>
    <message>
        <source>took over from the panel that ran without a display, with the values it saved</source>
        <translation>relevo tomado del panel que funcionaba sin pantalla, con los valores que guardó</translation>
    </message>
    <message>
        <source>already running; rifftap-panel --status tells its state</source>
        <translation>ya está en marcha; rifftap-panel --status indica su estado</translation>
    </message>
    <message>
        <source>already running: asked the running panel to show its window</source>
        <translation>ya está en marcha: se ha pedido al panel en marcha que muestre su ventana</translation>
    </message>
</context>
<context>
    <name>StatusLine</name>
    <message>
        <source>No MIDI sequencer: load the snd-seq module</source>
        <translation>No hay secuenciador MIDI: cargue el módulo snd-seq</translation>
    </message>
    <message>
        <source>Looking for %1…</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>Buscando %1…</translation>
    </message>
    <message>
        <source>Connected to %1</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>Conectado a %1</translation>
    </message>
    <message>
        <source>Connected to %1 (%2)</source>
        <extracomment>%1 is the device&apos;s name, never translated; %2 its sequencer address, as &quot;20:0&quot;.</extracomment>
        <translation>Conectado a %1 (%2)</translation>
    </message>
    <message>
        <source>%1 does not accept messages</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>%1 no acepta mensajes</translation>
    </message>
    <message>
        <source>%1 is in use by %2 (pid %3)</source>
        <extracomment>%1 is the device&apos;s name, %2 the name of the program that holds it (as &quot;jackd&quot;), neither translated; %3 its process id.</extracomment>
        <translation>%1 está en uso por %2 (pid %3)</translation>
    </message>
    <message>
        <source>%1 is in use by another program</source>
        <extracomment>%1 is the device&apos;s name, never translated.</extracomment>
        <translation>%1 está en uso por otro programa</translation>
    </message>
    <message>
        <source>%1 — %2, %3 of %4 units</source>
        <extracomment>%1 is the device&apos;s status (&quot;Connected to Velmorant RiffTap Pro (20:0)&quot;), %2 the id of the unit it drives (as &quot;RTP0002&quot;, never translated), %3 its place among the %4 units of the device present.</extracomment>
        <translation>%1 — %2, %3 de %4 unidades</translation>
    </message>
    <message>
        <source>%1 — %2, the unit chosen, is not present</source>
        <extracomment>%1 is the device&apos;s status (&quot;Looking for Velmorant RiffTap Pro…&quot;), %2 the id of the unit last chosen (as &quot;RTP0002&quot;, never translated), which the panel waits for while other units are present.</extracomment>
        <translation>%1 — %2, la unidad elegida, no está presente</translation>
    </message>
</context>
<context>
    <name>TerminationSignals</name>
    <message>
        <source>cannot catch SIGINT, SIGTERM and SIGHUP (%1): they end the panel at once, without saving its settings</source>
        <translation>no se pueden capturar SIGINT, SIGTERM y SIGHUP (%1): terminan el panel en el acto, sin guardar sus ajustes</translation>
    </message>
</context>
<context>
    <name>UnitListing</name>
    <message>
        <source>(an id made of the client&apos;s number: it can change when the units are plugged in another order)</source>
        <translation>(un identificador hecho con el número del cliente: puede cambiar cuando las unidades se conectan en otro orden)</translation>
    </message>
    <message>
        <source>no unit %1 is known, and none is present</source>
        <extracomment>%1 is a unit&apos;s id as the user gave it.</extracomment>
        <translation>no se conoce ninguna unidad %1, y no hay ninguna presente</translation>
    </message>
    <message>
        <source>no unit %1 is known; the units present are %2</source>
        <extracomment>%1 is a unit&apos;s id as the user gave it, %2 the ids of the units present, separated by commas.</extracomment>
        <translation>no se conoce ninguna unidad %1; las unidades presentes son %2</translation>
    </message>
</context>
<context>
    <name>UnitMenu</name>
    <message>
        <source>&amp;Unit</source>
        <translation>&amp;Unidad</translation>
    </message>
</context>
<context>
    <name>UserFolders</name>
    <message>
        <source>HOME is &quot;%1&quot;, which is not an absolute path</source>
        <translation>HOME es «%1», que no es una ruta absoluta</translation>
    </message>
    <message>
        <source>HOME is not set, and the password database has no entry for this user</source>
        <translation>HOME no está definido y la base de datos de contraseñas no tiene ninguna entrada para este usuario</translation>
    </message>
    <message>
        <source>HOME is not set, and the password database gives %1 no absolute home folder</source>
        <translation>HOME no está definido y la base de datos de contraseñas no da a %1 ninguna carpeta personal absoluta</translation>
    </message>
</context>
</TS>
