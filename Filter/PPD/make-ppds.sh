#!/usr/bin/env bash
# Writes the PPD of every printer model the Job Log pane knows into DIR
# (default: this directory, where the checked-in PPDs live):
#
#   bash Filter/PPD/make-ppds.sh [DIR]
#
# One template for all four, filled from the model table below, so that the
# "Job Log" option group is written once. The group offers what the pane
# offers for the model: the Document Server job type only on printers with a
# document server, passwords of 4 digits or of 4 to 8 digits. The checked-in
# PPDs must be what this script writes (ctest -R cups.ppds), and what it
# writes must keep the job options' contract (ctest -L joboptions).
set -euo pipefail
out=${1:-$(cd "$(dirname "$0")" && pwd)}

# file      model        PC file   pages/min  line  document server  long passwords
models=(
  "lp4100ps  LP_4100_PS  ZLP4100   40         LP    no               no"
  "lp4600ps  LP_4600_PS  ZLP4600   45         LP    no               yes"
  "mf5200ps  MF_5200_PS  ZMF5200   50         MF    yes              no"
  "mf6200ps  MF_6200_PS  ZMF6200   60         MF    yes              yes"
)

# Paper sizes: keyword, English and German text, width and height,
# imageable area, the lines that have it (the multifunction printers also
# take A3 and US Tabloid).
papers=(
  "A4       A4          A4          595  842   12 12 583 830   LP,MF"
  "A3       A3          A3          842  1191  12 12 830 1179  MF"
  "A5       A5          A5          420  595   12 12 408 583   LP,MF"
  "Letter   US_Letter   US_Letter   612  792   12 12 600 780   LP,MF"
  "Legal    US_Legal    US_Legal    612  1008  12 12 600 996   LP,MF"
  "Tabloid  US_Tabloid  US_Tabloid  792  1224  12 12 780 1212  MF"
)

# Paper sources: keyword, English and German text, media position, the
# lines that have it.
trays=(
  "Auto    Automatically_Select  Automatisch_wählen  null  LP,MF"
  "Tray1   Tray_1                Fach_1              0     LP,MF"
  "Tray2   Tray_2                Fach_2              1     LP,MF"
  "Tray3   Tray_3                Fach_3              2     MF"
  "Tray4   Tray_4                Fach_4              4     MF"
  "Bypass  Bypass_Tray           Bypass-Fach         3     LP,MF"
)

# The job types, in the order of the pane's popup: keyword, English and
# German text (the pane's own), and whether only printers with a document
# server offer it.
job_types=(
  "Normal             Normal_Print         Normaldruck            no"
  "SamplePrint        Sample_Print         Probedruck             no"
  "LockedPrint        Locked_Print         Gesperrter_Druck       no"
  "PausedPrint        Paused_Print         Angehaltener_Druck     no"
  "SavedPrint         Saved_Print          Gespeicherter_Druck    no"
  "SaveDocumentPrint  Save_Document_Print  Speichern_und_drucken  no"
  "DocumentServer     Document_Server      Dokumentenserver       yes"
)

# Table cells hold blanks as underscores.
text() { printf '%s' "${1//_/ }"; }

# "LP,MF" holds "MF"?
on_line() { [[ ",$1," == *",$2,"* ]]; }

header() {
  local model=$1 pcfile=$2 speed=$3 line=$4
  if [ "$line" = LP ]; then
    cat << EOF
*PPD-Adobe: "4.3"
*% Zelvo $model: a monochrome PostScript office printer with job
*% accounting (user ID, user code) and held jobs (locked, sample, paused and
*% stored jobs). CUPS runs joblogfilter as the last filter of every job; it
*% hands the printer the job-control request built from the job's
*% com.zelvo.pm.* options, in front of the document's prolog.
EOF
  else
    cat << EOF
*PPD-Adobe: "4.3"
*% Zelvo $model: a monochrome PostScript multifunction printer with job
*% accounting (user ID, user code), held jobs (locked, sample, paused and
*% stored jobs) and a document server. CUPS runs joblogfilter as the last
*% filter of every job; it hands the printer the job-control request built
*% from the job's com.zelvo.pm.* options, in front of the document's prolog.
EOF
  fi
  cat << EOF
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*% German texts: the *de. lines, in UTF-8 as CUPS reads them.
*cupsLanguages: "de"
*PCFileName: "$pcfile.PPD"
*Manufacturer: "Zelvo"
*Product: "($model)"
*PSVersion: "(3010.000) 0"
*ModelName: "Zelvo $model"
*ShortNickName: "Zelvo $model"
*NickName: "Zelvo $model"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: True
*Throughput: "$speed"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/vnd.cups-postscript application/postscript 0 joblogfilter"

*% Standard IPP job attributes the queue offers to clients that do not know
*% the com.zelvo.pm.* options: a 4-digit Job PIN for a locked job, an
*% accounting user ID and an account ID. joblogfilter hands them to the
*% printer where the job's own options are absent.
*cupsJobPassword: "1111"
*cupsJobAccountId: True
*cupsJobAccountingUserId: True

EOF
}

paper() {
  local line=$1 row keyword label german width height x0 y0 x1 y1 lines main i
  # The paper sizes of the line, read from the table once.
  local keywords=() labels=() germans=() dimensions=() areas=()
  for row in "${papers[@]}"; do
    read -r keyword label german width height x0 y0 x1 y1 lines <<< "$row"
    on_line "$lines" "$line" || continue
    keywords+=("$keyword") labels+=("$(text "$label")") germans+=("$(text "$german")")
    dimensions+=("$width $height") areas+=("$x0 $y0 $x1 $y1")
  done
  # One default for all four *Default lines: lpadmin rewrites a PPD whose
  # paper defaults disagree with its page size.
  local default=A4

  echo '*% ---- Paper ----'
  for main in PageSize PageRegion; do
    echo "*OpenUI *$main/Media Size: PickOne"
    echo "*OrderDependency: 10 AnySetup *$main"
    echo "*Default$main: $default"
    for i in "${!keywords[@]}"; do
      echo "*$main ${keywords[i]}/${labels[i]}: \"<</PageSize[${dimensions[i]}]/ImagingBBox null>>setpagedevice\""
    done
    echo "*CloseUI: *$main"
    # PageRegion is no choice of its own: dialogs show PageSize only.
    if [ "$main" = PageSize ]; then
      echo '*de.Translation PageSize/Papierformat: ""'
      for i in "${!keywords[@]}"; do
        echo "*de.PageSize ${keywords[i]}/${germans[i]}: \"\""
      done
    fi
    echo
  done
  echo "*DefaultImageableArea: $default"
  for i in "${!keywords[@]}"; do
    echo "*ImageableArea ${keywords[i]}/${labels[i]}: \"${areas[i]}\""
  done
  echo
  echo "*DefaultPaperDimension: $default"
  for i in "${!keywords[@]}"; do
    echo "*PaperDimension ${keywords[i]}/${labels[i]}: \"${dimensions[i]}\""
  done
  echo
}

paper_handling() {
  local line=$1 row keyword label german position lines
  echo '*OpenUI *InputSlot/Paper Source: PickOne'
  echo '*OrderDependency: 20 AnySetup *InputSlot'
  echo '*DefaultInputSlot: Auto'
  for row in "${trays[@]}"; do
    read -r keyword label german position lines <<< "$row"
    on_line "$lines" "$line" || continue
    echo "*InputSlot $keyword/$(text "$label"): \"<</MediaPosition $position>>setpagedevice\""
  done
  echo '*CloseUI: *InputSlot'
  echo '*de.Translation InputSlot/Papierzufuhr: ""'
  for row in "${trays[@]}"; do
    read -r keyword label german position lines <<< "$row"
    on_line "$lines" "$line" || continue
    echo "*de.InputSlot $keyword/$(text "$german"): \"\""
  done
  cat << 'EOF'

*OpenUI *Duplex/2-Sided Printing: PickOne
*OrderDependency: 20 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long-Edge Binding: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short-Edge Binding: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex
*de.Translation Duplex/Beidseitiger Druck: ""
*de.Duplex None/Aus: ""
*de.Duplex DuplexNoTumble/Bindung an der langen Kante: ""
*de.Duplex DuplexTumble/Bindung an der kurzen Kante: ""

*OpenUI *Resolution/Resolution: PickOne
*OrderDependency: 10 DocumentSetup *Resolution
*DefaultResolution: 600dpi
*Resolution 600dpi/600 dpi: "<</HWResolution[600 600]>>setpagedevice"
*Resolution 1200dpi/1200 dpi: "<</HWResolution[1200 1200]>>setpagedevice"
*CloseUI: *Resolution
*de.Translation Resolution/Auflösung: ""
*de.Resolution 600dpi/600 dpi: ""
*de.Resolution 1200dpi/1200 dpi: ""

EOF
}

# A text option: one fixed choice, Not-Set (the default; its '-' is no
# character the field takes, so it never stands for a typed value), and a
# custom value of one parameter named after the option. Dialogs send a typed
# value as Custom.VALUE.
# text_option NAME TEXT GERMAN TYPE MIN MAX
text_option() {
  local name=$1 label=$2 german=$3 type=$4 min=$5 max=$6
  local option=com.zelvo.pm.$name
  cat << EOF
*OpenUI *$option/$label: PickOne
*OrderDependency: 100 ExitServer *$option
*Default$option: Not-Set
*$option Not-Set/Not Set: ""
*CloseUI: *$option
*Custom$option True/$label: ""
*ParamCustom$option $name/$label: 1 $type $min $max
*de.Translation $option/$german: ""
*de.$option Not-Set/Nicht gesetzt: ""
*de.Custom$option True/$german: ""
*de.ParamCustom$option $name/$german: ""

EOF
}

job_log_group() {
  local docserver=$1 longpw=$2 row keyword label german servers_only
  local max=4 note="4 digits" de_note="4 Ziffern"
  if [ "$longpw" = yes ]; then max=8 note="4-8 digits" de_note="4-8 Ziffern"; fi

  cat << 'EOF'
*% ---- Job Log: the job type and the values the pane of the print dialog
*% extension offers, for dialogs that show a PPD's options (GTK, the CUPS
*% web interface) and for lp -o. joblogfilter reads them and hands the
*% printer the values in its job-control request. Their own PostScript is
*% empty and ordered ExitServer, a section CUPS's filters write none of, so
*% that no value (a password least of all) lands in the document itself. A
*% password is never taken from the queue's defaults: this file is public.
*OpenGroup: JobLog/Job Log
*de.Translation JobLog/Auftragsprotokoll: ""

*OpenUI *com.zelvo.pm.JobType/Job Type: PickOne
*OrderDependency: 100 ExitServer *com.zelvo.pm.JobType
*Defaultcom.zelvo.pm.JobType: Normal
EOF
  local german_lines=()
  for row in "${job_types[@]}"; do
    read -r keyword label german servers_only <<< "$row"
    [ "$servers_only" = no ] || [ "$docserver" = yes ] || continue
    echo "*com.zelvo.pm.JobType $keyword/$(text "$label"): \"\""
    german_lines+=("*de.com.zelvo.pm.JobType $keyword/$(text "$german"): \"\"")
  done
  echo '*CloseUI: *com.zelvo.pm.JobType'
  echo '*de.Translation com.zelvo.pm.JobType/Auftragsart: ""'
  printf '%s\n' "${german_lines[@]}"
  echo

  text_option UserID "User ID" "Benutzer-ID" string 1 8
  text_option Password "Password ($note)" "Kennwort ($de_note)" passcode 4 "$max"

  cat << 'EOF'
*OpenUI *com.zelvo.pm.EnableUserCode..b./Use User Code: Boolean
*OrderDependency: 100 ExitServer *com.zelvo.pm.EnableUserCode..b.
*Defaultcom.zelvo.pm.EnableUserCode..b.: False
*com.zelvo.pm.EnableUserCode..b. True/Yes: ""
*com.zelvo.pm.EnableUserCode..b. False/No: ""
*CloseUI: *com.zelvo.pm.EnableUserCode..b.
*de.Translation com.zelvo.pm.EnableUserCode..b./Benutzercode verwenden: ""
*de.com.zelvo.pm.EnableUserCode..b. True/Ja: ""
*de.com.zelvo.pm.EnableUserCode..b. False/Nein: ""

EOF
  text_option UserCode "User Code" "Benutzercode" string 1 8
  text_option FileName "File Name" "Dateiname" string 1 16
  echo '*CloseGroup: JobLog'
  echo
}

fonts() {
  cat << 'EOF'
*% ---- Fonts: the standard 35 ----
*DefaultFont: Courier
*Font AvantGarde-Book: Standard "(001.006S)" Standard ROM
*Font AvantGarde-BookOblique: Standard "(001.006S)" Standard ROM
*Font AvantGarde-Demi: Standard "(001.007S)" Standard ROM
*Font AvantGarde-DemiOblique: Standard "(001.007S)" Standard ROM
*Font Bookman-Demi: Standard "(001.004S)" Standard ROM
*Font Bookman-DemiItalic: Standard "(001.004S)" Standard ROM
*Font Bookman-Light: Standard "(001.004S)" Standard ROM
*Font Bookman-LightItalic: Standard "(001.004S)" Standard ROM
*Font Courier: Standard "(002.004S)" Standard ROM
*Font Courier-Bold: Standard "(002.004S)" Standard ROM
*Font Courier-BoldOblique: Standard "(002.004S)" Standard ROM
*Font Courier-Oblique: Standard "(002.004S)" Standard ROM
*Font Helvetica: Standard "(001.006S)" Standard ROM
*Font Helvetica-Bold: Standard "(001.007S)" Standard ROM
*Font Helvetica-BoldOblique: Standard "(001.007S)" Standard ROM
*Font Helvetica-Narrow: Standard "(001.006S)" Standard ROM
*Font Helvetica-Narrow-Bold: Standard "(001.007S)" Standard ROM
*Font Helvetica-Narrow-BoldOblique: Standard "(001.007S)" Standard ROM
*Font Helvetica-Narrow-Oblique: Standard "(001.006S)" Standard ROM
*Font Helvetica-Oblique: Standard "(001.006S)" Standard ROM
*Font NewCenturySchlbk-Bold: Standard "(001.009S)" Standard ROM
*Font NewCenturySchlbk-BoldItalic: Standard "(001.007S)" Standard ROM
*Font NewCenturySchlbk-Italic: Standard "(001.006S)" Standard ROM
*Font NewCenturySchlbk-Roman: Standard "(001.007S)" Standard ROM
*Font Palatino-Bold: Standard "(001.005S)" Standard ROM
*Font Palatino-BoldItalic: Standard "(001.005S)" Standard ROM
*Font Palatino-Italic: Standard "(001.005S)" Standard ROM
*Font Palatino-Roman: Standard "(001.005S)" Standard ROM
*Font Symbol: Special "(001.007S)" Special ROM
*Font Times-Bold: Standard "(001.007S)" Standard ROM
*Font Times-BoldItalic: Standard "(001.009S)" Standard ROM
*Font Times-Italic: Standard "(001.007S)" Standard ROM
*Font Times-Roman: Standard "(001.007S)" Standard ROM
*Font ZapfChancery-MediumItalic: Standard "(001.007S)" Standard ROM
*Font ZapfDingbats: Special "(001.004S)" Special ROM
EOF
}

mkdir -p "$out"
for row in "${models[@]}"; do
  read -r file model pcfile speed line docserver longpw <<< "$row"
  {
    header "$(text "$model")" "$pcfile" "$speed" "$line"
    paper "$line"
    paper_handling "$line"
    job_log_group "$docserver" "$longpw"
    fonts
    echo "*% End of zelvo-$file.ppd"
  } > "$out/zelvo-$file.ppd.tmp"
  mv "$out/zelvo-$file.ppd.tmp" "$out/zelvo-$file.ppd"
done
