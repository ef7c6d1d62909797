; SPDX-FileCopyrightText: 2026 The Zirbel developers
; SPDX-License-Identifier: GPL-3.0-or-later

; The Windows installer. scripts/package-windows passes VERSION, STAGE (the
; deployed folder), OUTFILE and the two file lists it writes from STAGE, so
; that the uninstaller removes exactly what was installed.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zirbel"

Name "Zirbel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Zirbel"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Zirbel ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1034 "ProductName" "Zirbel"
VIAddVersionKey /LANG=1034 "FileDescription" "Instalador de Zirbel"
VIAddVersionKey /LANG=1034 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1034 "LegalCopyright" "The Zirbel developers, GPL-3.0-or-later"

!define MUI_ICON "${STAGE}\zirbel.ico"
!define MUI_UNICON "${STAGE}\zirbel.ico"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENCIAS.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; The last page offers to start the program, ticked. A silent install shows
; no page.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Iniciar Zirbel"
!define MUI_FINISHPAGE_RUN_FUNCTION StartAsRider
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

; The installer runs as administrator, and a program it starts would too,
; writing the rider's files with those rights: Explorer, which runs as the
; signed-in rider, starts it instead.
Function StartAsRider
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\zirbel.exe"'
FunctionEnd

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "Zirbel necesita Windows de 64 bits." /SD IDOK
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Zirbel"
  SetShellVarContext all
  !include "${FILES_INSTALL}"
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  ; The program starts in its own folder, where the sample profile file is.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Zirbel.lnk" "$INSTDIR\zirbel.exe" "" "$INSTDIR\zirbel.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Zirbel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Zirbel developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zirbel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only what the installer put there: files a rider saved beside them stay.
  !include "${FILES_UNINSTALL}"
  Delete "$INSTDIR\desinstalar.exe"
  Delete "$SMPROGRAMS\Zirbel.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  RMDir "$INSTDIR"
SectionEnd
