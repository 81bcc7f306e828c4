; Orvanel's Windows installer. Made by the Windows build:
;   makensis -DVERSION=0.1.0 -DPUBLISHER=... -DSTAGE=<program folder> -DOUTFILE=<setup.exe> Orvanel.nsi
; The program folder goes into Program Files; the user's library is never touched (the program
; copies its starter library into %APPDATA%\Orvanel at the first start).

; A 64-bit installer for the 64-bit program: it does not even start on a 32-bit Windows.
Target amd64-unicode
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"

!define NAME "Orvanel"
; The windowed program is in the folder once the Windows build has Qt; orvanel-cli.exe always.
!if /FileExists "${STAGE}\orvanel.exe"
  !define WINDOWED
  !define ICON_OF_ENTRY "orvanel.exe,0"
!else
  !define ICON_OF_ENTRY "orvanel.ico"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvanel"

Name "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${NAME} ${VERSION}"

!define MUI_ICON "${STAGE}\orvanel.ico"
!define MUI_UNICON "${STAGE}\orvanel.ico"
!define MUI_ABORTWARNING
!ifdef WINDOWED
  !define MUI_FINISHPAGE_RUN "$INSTDIR\orvanel.exe"
!endif

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used when Windows speaks neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "French"

LangString StartMenuText ${LANG_ENGLISH} "Practice songs of scales and modes for Band-in-a-Box"
LangString StartMenuText ${LANG_FRENCH} "Morceaux d'étude de gammes et de modes pour Band-in-a-Box"

Function .onInit
  SetRegView 64
  !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MUI_UNGETLANGUAGE
FunctionEnd

Section "Orvanel" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; Start menu entry of every user.
!ifdef WINDOWED
  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\orvanel.exe" "" "$INSTDIR\orvanel.exe" 0 \
    SW_SHOWNORMAL "" "$(StartMenuText)"
!endif

  ; Listed among the installed programs, with its size in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${ICON_OF_ENTRY}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there: the user's library and practice log in %APPDATA%\Orvanel
; stay, and so does anything the user added to the program folder.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\orvanel.exe"
  Delete "$INSTDIR\orvanel-cli.exe"
  Delete "$INSTDIR\orvanel.ico"
  Delete "$INSTDIR\*.dll"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  Delete "$INSTDIR\starter\Orvanel.tdb"
  RMDir "$INSTDIR\starter"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
