; The Windows installer of Wexel Updater, built by scripts/package-windows.sh
; with makensis:
;   makensis -DVERSION=1.8 -DVERSION_QUAD=1.8.0.0 -DFILES=<folder> -DICON=<ico>
;            -DOUTFILE=<setup.exe> wexel.nsi
; For one user, without administrator rights: the program goes into the
; user's own Programs folder, the shortcut into the user's Start menu and the
; uninstall entry under HKCU. /S installs and uninstalls without questions.
; The uninstall removes what the installer put there and nothing else: the
; settings (wexel.ini), kept edits and versions in %APPDATA% stay.
; A 64-bit installer for a 64-bit program (and Wine without its 32-bit part
; runs it in the tests).
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Wexel"

Name "Wexel Updater"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Wexel"
ManifestDPIAware true
BrandingText "Wexel Updater ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1043 "ProductName" "Wexel Updater"
VIAddVersionKey /LANG=1043 "CompanyName" "Wexel Software BV"
VIAddVersionKey /LANG=1043 "FileDescription" "Installatie van Wexel Updater"
VIAddVersionKey /LANG=1043 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1043 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1043 "LegalCopyright" "Copyright 2024 Wexel Software BV"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\wexel.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Wexel nu starten"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\LEESMIJ.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "LEESMIJ lezen"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

; The person reads on the uninstall page what stays behind, and where.
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Wexel wordt verwijderd. Uw profielen, bewaarde teksten en \
eerdere versies van uw pagina's blijven staan: wexel.ini en de map Wexel in $APPDATA. \
Installeert u Wexel later opnieuw, dan zijn ze er meteen weer."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Dutch"

; A running Wexel holds wexel.exe: writing over it would fail halfway with
; only "Fout bij het schrijven naar bestand". So the window (class
; WexelWindow) is asked to close, as its close button does: the settings go
; back as at any end. A run that does not end (a cycle with the editor open,
; a command-line run) is waited for, and the person is told what to do.
!macro WAIT_FOR_WEXEL_TO_CLOSE UN
Function ${UN}WaitForWexelToClose
  FindWindow $0 "WexelWindow"
  StrCmp $0 0 check
  MessageBox MB_OKCANCEL|MB_ICONINFORMATION "Wexel is nog open. Kies OK om Wexel te sluiten; \
uw profielen blijven bewaard." /SD IDOK IDOK close
  Abort "Wexel is nog open; er is niets veranderd."
close:
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
check:
  StrCpy $1 0
retry:
  IfFileExists "$INSTDIR\wexel.exe" 0 done
  ClearErrors
  FileOpen $2 "$INSTDIR\wexel.exe" a
  IfErrors busy
  FileClose $2
  Goto done
busy:
  ; A window that was asked to close needs a moment to put its settings back.
  IntOp $1 $1 + 1
  Sleep 250
  IntCmp $1 40 0 retry 0
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Wexel draait nog (misschien met een tekst \
open in de teksteditor). Sluit de teksteditor en Wexel en kies Opnieuw." /SD IDCANCEL IDRETRY check
  Abort "Wexel draait nog; er is niets veranderd. Sluit Wexel en probeer het opnieuw."
done:
FunctionEnd
!macroend
!insertmacro WAIT_FOR_WEXEL_TO_CLOSE ""
!insertmacro WAIT_FOR_WEXEL_TO_CLOSE "un."

Section "Wexel"
  SetShellVarContext current
  Call WaitForWexelToClose
  SetOutPath "$INSTDIR"
  File "${FILES}/wexel.exe"
  File "${FILES}/wexel.com"
  File "${FILES}/LEESMIJ.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Wexel.lnk" "$INSTDIR\wexel.exe" "" "$INSTDIR\wexel.exe" 0 \
    SW_SHOWNORMAL "" "Teksten van uw website aanpassen"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Wexel Updater"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Wexel Software BV"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "https://wexel.nl"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\wexel.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.WaitForWexelToClose
  ; File by file: the folder may hold something the person put there.
  Delete "$INSTDIR\wexel.exe"
  Delete "$INSTDIR\wexel.com"
  Delete "$INSTDIR\LEESMIJ.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Wexel.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DetailPrint "Uw profielen (wexel.ini) en de map Wexel in $APPDATA blijven bewaard."
SectionEnd

Function un.onUninstSuccess
  MessageBox MB_OK|MB_ICONINFORMATION "Wexel is verwijderd. Uw profielen, bewaarde teksten en \
versies staan nog in $APPDATA (wexel.ini en de map Wexel). Wilt u ook die weg, verwijder ze dan \
daar." /SD IDOK
FunctionEnd
