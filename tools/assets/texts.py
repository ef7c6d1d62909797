# -*- coding: utf-8 -*-
# SPDX-FileCopyrightText: 2026 The Zirbel developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Texts of our own for the windows, the help file and the sample profile file."""

DEDICATORIA = (
    "La foto es de la bici con la que empecé a entrenar en casa, sobre los viejos rodillos que mi padre, "
    "Julián, montó en el cuarto del fondo. Dedico este programa a mi madre, Elvira, que aguantó el ruido cada "
    "tarde de invierno; a mi hermano Óscar, que me cronometraba con un reloj de cocina, y a mis hijos, "
    "Irene y Marcos, que hoy pedalean en ella."
)
NOMBRE = "Nerea Lusar"
ACERCA = "Programa realizado por Nerea Lusar Ortiz. Correo: nerea.lusar@example.org"

# Lengths the labels of the main window and the About window are laid out for.
TEXT_LENGTHS = {"dedicatoria": (DEDICATORIA, 344), "nombre": (NOMBRE, 11), "acerca": (ACERCA, 73)}

AYUDA = """\
AYUDA DE ZIRBEL V1.2 - ENTRENAMIENTOS EN RODILLOS

1. ELEGIR EL FICHERO DE PERFILES
Los perfiles se guardan en un fichero de texto con la extensión .dat.
Abra el menú Archivo y elija "Seleccionar fichero", o pulse Ctrl+E.
En la ventana "Seleccionar Fichero" elija la unidad de disco y el directorio,
marque el fichero en la lista y pulse "Aceptar". También puede escribir en
"Nombre del Fichero" el nombre o la ruta completa; un nombre sin directorio se
busca en el directorio de trabajo del programa, no en el que se ve en la lista.
En "Tipo de fichero" elija ver solo los ficheros .dat o todos los ficheros.
"Salir" cierra la ventana sin abrir nada. Con el programa va el fichero de
ejemplo entrenos.dat, con cuatro perfiles ya preparados.

2. EL EDITOR DE PERFILES
Cada fichero guarda cuatro perfiles: Perfil 1, Perfil 2, Perfil 3 y Perfil 4.
Elija uno arriba. Cada perfil tiene ocho fases, una por fila, con estas columnas:
- Plato: dientes del plato (por ejemplo 53 o 39).
- Piño: dientes del piñón de la rueda trasera (por ejemplo 17).
- Km/h: velocidad de la fase; la calcula el programa.
- Cadencia rpm: pedaladas por minuto, es decir, vueltas de biela por minuto.
- Tiempo min: duración de la fase en minutos enteros.
- Comentarios: lo que verá durante la fase, por ejemplo "Sprint de pie".
Encima de las fases:
- Diámetro de rueda: diámetro de la rueda en milímetros (por ejemplo 700).
- Descripción: nombre o resumen del perfil.
Un campo vacío o con un 0 pasa a valer 1 al calcular o al guardar.

3. VELOCIDAD, DISTANCIA Y TIEMPO
Circunferencia de la rueda = diámetro x 3,1416 / 1000 (en metros).
Velocidad = cadencia x 60 x Plato / Piño x circunferencia / 1000 (en km/h).
Distancia de una fase = velocidad x minutos / 60 (en km).
Ejemplo: rueda de 700 mm, 52 x 14 a 90 rpm: 44,11 km/h; en 10 minutos, 7,35 km.
Debajo de las fases se ven los kilómetros y los minutos del perfil completo.
El perfil debe durar 59 minutos como máximo. Si llega a 60 o más, el total se
pone en rojo y aparece el aviso "Atención, el número total de minutos debe de
ser menor de 60min". Acorte alguna fase y vuelva a probar.

4. LOS BOTONES DEL EDITOR
- Calcular: calcula las velocidades, la distancia y los minutos del perfil.
- Guardar: guarda en el fichero .dat elegido los cuatro perfiles a la vez.
- Iniciar: calcula y, si no pasa de 59 minutos, guarda y abre el entrenamiento.
- Salir: cierra el editor y vuelve a la ventana principal.
Cambiar de perfil vuelve a leer el fichero del disco: lo que no haya guardado
con Guardar o con Iniciar se pierde, en todos los perfiles.

5. LA VENTANA DE ENTRENAMIENTO
- Iniciar: empieza el entrenamiento desde el principio; a mitad, lo reinicia.
- Stop: hace una pausa; se paran los cronos y el testigo de cadencia.
- Continuar: sigue desde el segundo en que se paró.
- Salir: termina y vuelve a la ventana principal.
Arriba a la derecha está la hora. "Crono Total" es el tiempo que queda de todo
el entrenamiento y "Crono Parcial" el que queda de la fase actual. También se
ven el desarrollo (plato x piño), la velocidad, la cadencia y el comentario de
la fase; abajo, la descripción y las ocho fases, con la actual en negrita.
Si marca "Habilitar testigo cadencia", la barra que hay debajo de la cadencia
se enciende en naranja una vez por cada vuelta de biela: pedalee a su ritmo.
Al acabar aparece "Tomar el pulso": tómese las pulsaciones y anótelas.

6. DÓNDE SE GUARDAN LOS PERFILES
Los cuatro perfiles se guardan juntos en el fichero .dat elegido, cada vez que
pulsa Guardar o Iniciar en el editor. El fichero tiene una línea por campo,
168 en total, cada una entre comillas. No escriba comillas (") en los textos.

7. OTROS MENÚS
Archivo, Salir (Ctrl+S) cierra el programa.
Ayuda, Temas de Ayuda (Ctrl+M) abre unos consejos y, tras "Aceptar", esta ayuda.
Ayuda, Acerca de Zirbel (Ctrl+C) muestra la versión y la autora.

8. SONIDO Y TECLA ESPACIO
Si marca "Habilitar sonido", debajo de "Habilitar testigo cadencia", el
entrenamiento suena mientras corre: un clic por cada vuelta de biela, al ritmo
del testigo aunque el testigo esté apagado; tres pitidos cuando el "Crono
Parcial" marca 00:02, 00:01 y 00:00, y un tono más largo y agudo al empezar la
siguiente fase: cuatro sonidos, uno por segundo. Al acabar, con "Tomar el
pulso", una campanilla. Antes de Iniciar y en pausa no suena nada, y Salir lo
calla. Sin sonido en el ordenador, la casilla queda desactivada; el
entrenamiento y el testigo siguen igual.
Si marca "Anunciar fases", debajo de "Habilitar sonido", una voz en castellano
le dice lo que viene: al empezar, la primera fase ("Fase uno de ocho. Plato
cincuenta y dos, piñón catorce, noventa pedaladas.", y su comentario); quince
segundos antes de cada cambio, la fase siguiente ("En quince segundos: ...";
antes de la última, "Última fase: ..."), y al acabar "Fin de la sesión. Tómate
el pulso.". La voz calla antes de los pitidos: si no hay tiempo, deja el
comentario. Mientras habla, los clics siguen, más suaves. Funciona con o sin
la casilla de sonido; Stop y Salir la callan, y Continuar no repite lo ya
dicho. Si el ordenador no tiene la voz española del sintetizador espeak-ng,
la casilla queda desactivada.
La barra espaciadora hace Stop mientras corre el entrenamiento y Continuar
cuando está parado, tenga el foco donde lo tenga. Intro pulsa el botón que
tiene el foco.

9. EL HISTORIAL DE SALIDAS
Cada entrenamiento de un minuto o más se guarda como salida: un fichero FIT
con el nombre de su fecha y hora de inicio (2026-12-22_18-30-05.fit), en la
carpeta de salidas. En Linux es ~/.local/share/zirbel/salidas (o la carpeta
zirbel/salidas dentro de $XDG_DATA_HOME, si está definida); en Windows,
%LOCALAPPDATA%\\zirbel\\salidas.
Archivo, Historial de salidas (Ctrl+H) las muestra de la más reciente a la más
antigua: fecha y hora, descripción del perfil, tiempo pedaleado sin las pausas,
kilómetros y velocidad media. No hay sensor: distancia y velocidad son las del
plan, estimadas. Debajo están los totales de esta semana (desde el lunes), de
este mes y de todas las salidas, y un gráfico con los kilómetros de cada una
de las últimas 12 semanas.
- Exportar TCX...: guarda la salida elegida como fichero TCX, el que aceptan
las páginas y los programas de entrenamiento.
- Abrir carpeta: abre la carpeta de salidas en el gestor de ficheros.
- Borrar (o la tecla Supr): tras preguntar, manda la salida a la papelera, de
donde se puede recuperar.
- Cerrar (o Escape): vuelve a la ventana principal.
Un fichero FIT copiado a la carpeta desde otro programa aparece si se puede
leer; uno dañado o de otro tipo sale en la lista como ilegible, con el motivo.
"""

# Sample plans: (description, [(plato, piño, cadencia, minutos, comentario)] * 8).
PERFILES = [
    ("Calentamiento y rodaje", [
        (39, 21, 80, 5, "Calentamiento suave"),
        (39, 19, 85, 5, "Subir la cadencia poco a poco"),
        (42, 17, 90, 8, "Rodaje cómodo"),
        (52, 17, 90, 10, "Rodaje a ritmo constante"),
        (52, 16, 95, 8, "Ritmo alegre, respiración fácil"),
        (52, 17, 90, 8, "Rodaje a ritmo constante"),
        (42, 19, 85, 5, "Bajar el ritmo"),
        (39, 21, 75, 5, "Vuelta a la calma"),
    ]),
    ("Intervalos", [
        (39, 19, 85, 10, "Calentamiento suave"),
        (53, 15, 100, 4, "Intervalo fuerte sentado"),
        (39, 19, 85, 4, "Recuperar, piernas sueltas"),
        (53, 14, 100, 4, "Intervalo fuerte sentado"),
        (39, 19, 85, 4, "Recuperar, piernas sueltas"),
        (53, 13, 105, 1, "Sprint de pie"),
        (39, 19, 85, 6, "Recuperar, piernas sueltas"),
        (39, 21, 75, 8, "Vuelta a la calma"),
    ]),
    ("Subida", [
        (39, 19, 85, 8, "Calentamiento suave"),
        (53, 19, 70, 6, "Subida sentado, plato grande"),
        (53, 17, 65, 6, "Subida dura, mantener cadencia"),
        (39, 17, 80, 4, "Recuperar en llano"),
        (53, 17, 65, 6, "Subida dura, mantener cadencia"),
        (53, 15, 60, 4, "Rampa final de pie"),
        (39, 19, 90, 5, "Descenso, piernas sueltas"),
        (39, 21, 75, 6, "Vuelta a la calma"),
    ]),
    ("Recuperación", [
        (39, 21, 75, 5, "Calentamiento suave"),
        (39, 19, 80, 8, "Pedaleo suave y redondo"),
        (39, 18, 85, 8, "Cadencia alta, sin fuerza"),
        (42, 19, 85, 6, "Rodaje muy suave"),
        (39, 17, 90, 4, "Soltar piernas"),
        (42, 19, 85, 6, "Rodaje muy suave"),
        (39, 21, 80, 3, "Bajar pulsaciones"),
        (39, 23, 70, 5, "Vuelta a la calma"),
    ]),
]
DIAMETRO_RUEDA = 700
