// The numbered macro commands: every number a macro may give, bound to the
// command method that carries it out, in ascending order of number.
//
// Methods not built yet are the Pending instances: each number has its own,
// and each raises 0x2020BC2 until its command is built.
#include <algorithm>
#include <array>
#include <iterator>

#include "MacroCommandSet.h"

namespace {

using Entry = CMacroCommandSet::CommandEntry;

constexpr std::array kCommands = {
    Entry{1, &CMacroCommandSet::Pending<1>},            // DoOleVerb
    Entry{3, &CMacroCommandSet::ActivatePaneByNumber},  // activate a pane
    Entry{5, &CMacroCommandSet::Pending<5>},            // put arrows on the selected figure
    Entry{10, &CMacroCommandSet::Pending<10>},          // add figures to the selection by number
    Entry{13, &CMacroCommandSet::Pending<13>},          // align figures
    Entry{15, &CMacroCommandSet::Pending<15>},          // space figures between two points
    Entry{17, &CMacroCommandSet::Pending<17>},          // set AngleUnit
    Entry{18, &CMacroCommandSet::Pending<18>},          // AddAssistLine
    Entry{25, &CMacroCommandSet::Pending<25>},          // ValueAutoChange
    Entry{26, &CMacroCommandSet::Pending<26>},          // set AutoScroll
    Entry{27, &CMacroCommandSet::Pending<27>},          // set AutoScrollRatio
    Entry{28, &CMacroCommandSet::Pending<28>},          // set the pane background
    Entry{29, &CMacroCommandSet::Pending<29>},          // set background page name
    Entry{30, &CMacroCommandSet::Pending<30>},          // show a page behind
    Entry{31, &CMacroCommandSet::DeleteBeforeCaret},  // delete characters before the caret
    Entry{32, &CMacroCommandSet::SetBackupOptions},  // SetBackupOptions
    Entry{34, &CMacroCommandSet::Pending<34>},          // turtle backward
    Entry{35,
          &CMacroCommandSet::CreateBezierByAnchors},  // create Bezier curve by anchors and handles
    Entry{38, &CMacroCommandSet::CreateRectangle},    // create rectangle
    Entry{41, &CMacroCommandSet::Pending<41>},        // document command 6041-6044 by argument
    Entry{43, &CMacroCommandSet::GetFigureExtent},    // GetFigureExtent
    Entry{45, &CMacroCommandSet::Pending<45>},        // place a reference figure
    Entry{47, &CMacroCommandSet::ResetTextFonts},  // text command 5021
    Entry{49, &CMacroCommandSet::CancelTextSelection},  // cancel the text selection
    Entry{53, &CMacroCommandSet::Pending<53>},        // change dot appearance
    Entry{55, &CMacroCommandSet::Pending<55>},        // define the command set gradation
    Entry{56, &CMacroCommandSet::Pending<56>},        // change fill of the selection
    Entry{58, &CMacroCommandSet::Pending<58>},        // change line of the selection
    Entry{60, &CMacroCommandSet::Pending<60>},        // line caps and joins
    Entry{62, &CMacroCommandSet::Pending<62>},        // change selected measure lines
    Entry{64, &CMacroCommandSet::Pending<64>},        // ChangeMLineSetup arrows
    Entry{65, &CMacroCommandSet::Pending<65>},        // ChangeMLineSetup lines
    Entry{66, &CMacroCommandSet::Pending<66>},        // ChangeMLineSetup geometry
    Entry{67, &CMacroCommandSet::Pending<67>},        // ChangeMLineSetup units
    Entry{68, &CMacroCommandSet::Pending<68>},        // ChangeMLineSetup characters
    Entry{69, &CMacroCommandSet::Pending<69>},        // ChangeMLineSetup tolerance
    Entry{70, &CMacroCommandSet::Pending<70>},        // move a reference figure
    Entry{72, &CMacroCommandSet::SetTextAlignment},  // text command 5026 with value
    Entry{73, &CMacroCommandSet::SetCharColor},  // set character colour
    Entry{75, &CMacroCommandSet::SetWidthConversion},  // text command 5025 with value
    Entry{
        77,
        &CMacroCommandSet::SetCharShape},  // set scaling, rotation, slant, weight, outline, reverse
    Entry{79, &CMacroCommandSet::SetCharSize},  // set character size
    Entry{81, &CMacroCommandSet::SetCharSpacing},  // set character spacing
    Entry{83, &CMacroCommandSet::SetCharDecoration},  // set underline, strike-through, upper line,
                                                     // pattern, border, decoration colour
    Entry{85, &CMacroCommandSet::SetBaseShift},  // set base shift
    Entry{87, &CMacroCommandSet::CreateCircle},      // create circle or arc
    Entry{90, &CMacroCommandSet::Pending<90>},       // clear the selection
    Entry{91, &CMacroCommandSet::Pending<91>},       // document command 2022
    Entry{94, &CMacroCommandSet::Pending<94>},       // tear off a rectangle and move it
    Entry{99, &CMacroCommandSet::Pending<99>},       // end reference-figure editing
    Entry{100, &CMacroCommandSet::EndTextFrameEditing},  // end text editing
    Entry{105, &CMacroCommandSet::Pending<105>},     // document command 6071
    Entry{107, &CMacroCommandSet::Pending<107>},     // special figure kind 11
    Entry{108, &CMacroCommandSet::ReplaceAgain},  // ReplaceAgain
    Entry{109, &CMacroCommandSet::FindAgain},  // FindAgain
    Entry{110, &CMacroCommandSet::MakeColorString},  // MakeColorString
    Entry{111, &CMacroCommandSet::MakePageString},   // MakePageString
    Entry{112, &CMacroCommandSet::MakePlaneString},  // MakePlaneString
    Entry{113, &CMacroCommandSet::Pending<113>},     // SetCoordinateUnit
    Entry{115, &CMacroCommandSet::Pending<115>},     // ShowCoordinateWindow
    Entry{116, &CMacroCommandSet::Pending<116>},     // copy selection to a point
    Entry{118, &CMacroCommandSet::Pending<118>},     // copy pages
    Entry{121, &CMacroCommandSet::CommitTextFrame},  // open and close a text frame by number or name
    Entry{123, &CMacroCommandSet::GetCompositeChildCount},  // GetCompositeChildCount
    Entry{124, &CMacroCommandSet::Pending<124>},            // GetFigureCount
    Entry{126, &CMacroCommandSet::GetTextFrameCount},  // GetTextFrameCount
    Entry{130, &CMacroCommandSet::MoveCaretByCodeCounted<7>},  // move caret, code 7
    Entry{131, &CMacroCommandSet::MoveCaretInDirection<1>},  // move caret, direction 1
    Entry{132, &CMacroCommandSet::MoveCaretByCodeCounted<8>},  // move caret, code 8
    Entry{133, &CMacroCommandSet::MoveCaretInDirection<2>},  // move caret, direction 2
    Entry{134, &CMacroCommandSet::MoveCaretInDirection<3>},  // move caret, direction 3
    Entry{135, &CMacroCommandSet::Pending<135>},            // set CursorShape
    Entry{136, &CMacroCommandSet::MoveCaretInDirection<0>},  // move caret, direction 0
    Entry{137, &CMacroCommandSet::Pending<137>},            // document command 2021
    Entry{140, &CMacroCommandSet::Pending<140>},            // special figure kind 10
    Entry{141, &CMacroCommandSet::Pending<141>},            // SetPointAttributes
    Entry{142, &CMacroCommandSet::Pending<142>},            // SetFillAttributes
    Entry{143, &CMacroCommandSet::Pending<143>},            // SetLineAttributes
    Entry{144, &CMacroCommandSet::Pending<144>},            // document command 6072
    Entry{146, &CMacroCommandSet::Pending<146>},            // delete
    Entry{148, &CMacroCommandSet::Pending<148>},            // Redraw
    Entry{149, &CMacroCommandSet::Pending<149>},            // Redraw
    Entry{150, &CMacroCommandSet::Pending<150>},            // delete all reference figures
    Entry{151, &CMacroCommandSet::ClearFrameText},  // clear the frame text
    Entry{152, &CMacroCommandSet::Pending<152>},            // DeleteAssistLine
    Entry{154, &CMacroCommandSet::DeleteFromCaret},  // delete characters from the caret on
    Entry{158, &CMacroCommandSet::Pending<158>},            // clear pages
    Entry{160, &CMacroCommandSet::SelectTextLines},  // select lines from the caret
    Entry{162, &CMacroCommandSet::Pending<162>},            // delete reference figures
    Entry{164, &CMacroCommandSet::Pending<164>},            // delete unused reference figures
    Entry{167, &CMacroCommandSet::Pending<167>},            // DeleteViewObject
    Entry{174, &CMacroCommandSet::Pending<174>},            // set background pages shown
    Entry{177, &CMacroCommandSet::Pending<177>},            // set view planes
    Entry{178, &CMacroCommandSet::Pending<178>},            // show a point
    Entry{179, &CMacroCommandSet::Pending<179>},            // set the zoom ratio
    Entry{180, &CMacroCommandSet::Pending<180>},            // divide or copy along a path
    Entry{182, &CMacroCommandSet::SetDocumentInformation},  // SetDocumentInformation
    Entry{184, &CMacroCommandSet::CreatePoint},             // create point
    Entry{187, &CMacroCommandSet::Pending<187>},            // SetInputDotAppearance
    Entry{189, &CMacroCommandSet::CreatePointSet},          // create point set
    Entry{190, &CMacroCommandSet::Pending<190>},            // DrawFigureInViews
    Entry{191, &CMacroCommandSet::SetDrawMode},             // SetDrawMode
    Entry{194, &CMacroCommandSet::RepeatTextRange},  // repeat the text range at the caret
    Entry{195, &CMacroCommandSet::Pending<195>},            // set selection display
    Entry{196, &CMacroCommandSet::Pending<196>},            // SetSnapRegionCorner
    Entry{200, &CMacroCommandSet::Pending<200>},            // open a reference figure for editing
    Entry{202, &CMacroCommandSet::CreateEllipse},           // create ellipse or arc
    Entry{205, &CMacroCommandSet::Pending<205>},            // PasteToFitPlain
    Entry{206, &CMacroCommandSet::StepCaretByCode<6>},  // caret step code 6
    Entry{285, &CMacroCommandSet::SetEvenSpaceColumns},  // set even-spacing column count
    Entry{289, &CMacroCommandSet::EndDrawOnly},             // EndDrawOnly
    Entry{290, &CMacroCommandSet::Pending<290>},            // scale selection
    Entry{292, &CMacroCommandSet::Pending<292>},            // document command 6073
    Entry{297, &CMacroCommandSet::Pending<297>},  // copy selected measure line settings to
                                                  // ChangeMLineSetup
    Entry{298, &CMacroCommandSet::Pending<298>},  // TakeDotAppearanceFromChange
    Entry{299, &CMacroCommandSet::NoTextOperation<299>},  // no operation
    Entry{300, &CMacroCommandSet::Pending<300>},  // TakeLineAttributesFromChange
    Entry{301, &CMacroCommandSet::NoTextOperation<301>},  // no operation
    Entry{302,
          &CMacroCommandSet::Pending<302>},  // copy selected measure line settings to MLineSetup
    Entry{303, &CMacroCommandSet::Pending<303>},    // SetCompositeName
    Entry{310, &CMacroCommandSet::SetTextFonts},  // set fonts
    Entry{312, &CMacroCommandSet::Pending<312>},    // turtle forward
    Entry{315, &CMacroCommandSet::Pending<315>},    // number of the active pane
    Entry{318, &CMacroCommandSet::Pending<318>},    // get the pane background kind
    Entry{319, &CMacroCommandSet::Pending<319>},    // get background page name
    Entry{320, &CMacroCommandSet::GetBackupOptions},  // GetBackupOptions
    Entry{321, &CMacroCommandSet::GetBezierNodes},  // GetBezierNodes
    Entry{322, &CMacroCommandSet::GetPenPosition},  // GetPenPosition
    Entry{323, &CMacroCommandSet::GetCaretCharacter},  // GetCaretCharacter
    Entry{324, &CMacroCommandSet::GetCharColor},  // get character colour
    Entry{325, &CMacroCommandSet::GetCaretCharacterKind},  // get character class at caret
    Entry{
        326,
        &CMacroCommandSet::GetCharShape},  // get scaling, rotation, slant, weight, outline, reverse
    Entry{327, &CMacroCommandSet::GetCharSize},  // get character size
    Entry{328, &CMacroCommandSet::GetCharDecoration},  // get underline and decoration attributes
    Entry{329, &CMacroCommandSet::GetCaretCharacterClass},  // GetCaretCharacterClass
    Entry{330, &CMacroCommandSet::GetBaseShift},  // get base shift
    Entry{331, &CMacroCommandSet::GetCaretColumn},  // get caret column
    Entry{332, &CMacroCommandSet::Pending<332>},        // GetCoordinateUnit
    Entry{335, &CMacroCommandSet::Pending<335>},        // GetPointAttributes
    Entry{336, &CMacroCommandSet::Pending<336>},        // GetFillAttributes
    Entry{337, &CMacroCommandSet::Pending<337>},        // GetLineAttributes
    Entry{338, &CMacroCommandSet::Pending<338>},        // get background pages shown
    Entry{339, &CMacroCommandSet::Pending<339>},        // get view planes
    Entry{340, &CMacroCommandSet::Pending<340>},        // get the zoom ratio
    Entry{341, &CMacroCommandSet::Pending<341>},        // visible rectangle
    Entry{342, &CMacroCommandSet::GetDocumentInformation},  // GetDocumentInformation
    Entry{343, &CMacroCommandSet::GetPointPosition},    // GetPointPosition
    Entry{344, &CMacroCommandSet::Pending<344>},        // GetInputDotAppearance
    Entry{345, &CMacroCommandSet::Pending<345>},        // get selection display
    Entry{346, &CMacroCommandSet::GetEllipseGeometry},  // GetEllipseGeometry
    Entry{347, &CMacroCommandSet::GetEvenSpaceColumns},  // get even-spacing column count
    Entry{348, &CMacroCommandSet::Pending<348>},        // GetFigureOnPage
    Entry{349, &CMacroCommandSet::Pending<349>},        // GetCompositeChild
    Entry{350, &CMacroCommandSet::Pending<350>},        // GetCompositeName
    Entry{351, &CMacroCommandSet::Pending<351>},        // GetEditStateWord
    Entry{352, &CMacroCommandSet::GetFigureKindName},   // GetFigureKindName
    Entry{355, &CMacroCommandSet::GetCaretFont},  // get the font at the caret
    Entry{356, &CMacroCommandSet::ListTextFonts},  // list fonts
    Entry{358, &CMacroCommandSet::Pending<358>},        // GetInputGradation
    Entry{359, &CMacroCommandSet::Pending<359>},        // GetGridSettings
    Entry{360, &CMacroCommandSet::GetCompositeText},    // get a composite text
    Entry{361, &CMacroCommandSet::Pending<361>},        // GetInputInterior
    Entry{362, &CMacroCommandSet::GetIndentPositions},  // get indent positions
    Entry{363, &CMacroCommandSet::Pending<363>},        // get input planes
    Entry{364, &CMacroCommandSet::GetWritingDirection},  // get writing direction
    Entry{366, &CMacroCommandSet::GetLineEnds},         // GetLineEnds
    Entry{367, &CMacroCommandSet::Pending<367>},        // GetInputLineAttributes
    Entry{368, &CMacroCommandSet::GetEditorLineSpacing},  // get the editor value of text command 5031
    Entry{369, &CMacroCommandSet::GetPolylinePoints},   // GetPolylinePoints
    Entry{373, &CMacroCommandSet::Pending<373>},        // is the mouse cursor shown
    Entry{374, &CMacroCommandSet::Pending<374>},        // number of the pane under the mouse
    Entry{375, &CMacroCommandSet::Pending<375>},        // mouse position
    Entry{376, &CMacroCommandSet::Pending<376>},        // no operation
    Entry{377, &CMacroCommandSet::Pending<377>},        // get current page
    Entry{380, &CMacroCommandSet::Pending<380>},        // get plane name
    Entry{381, &CMacroCommandSet::Pending<381>},        // get PageRegist
    Entry{382, &CMacroCommandSet::Pending<382>},        // GetSnapSettings
    Entry{383, &CMacroCommandSet::Pending<383>},        // get the edit region
    Entry{384, &CMacroCommandSet::GetCaretLine},  // get caret line
    Entry{385, &CMacroCommandSet::Pending<385>},        // get DraftMode
    Entry{386, &CMacroCommandSet::GetSearchOptions},  // GetSearchOptions
    Entry{387, &CMacroCommandSet::Pending<387>},        // selected figure numbers
    Entry{388, &CMacroCommandSet::Pending<388>},        // page of the selection
    Entry{389, &CMacroCommandSet::AnswerOne},  // (constant 1)
    Entry{390, &CMacroCommandSet::Pending<390>},        // get select planes
    Entry{391, &CMacroCommandSet::GetTextFrameName},  // get the name of the open text frame
    Entry{392, &CMacroCommandSet::GetTextFrameStyle},  // get text-frame style
    Entry{395, &CMacroCommandSet::GetPointX},           // GetPointX
    Entry{396, &CMacroCommandSet::GetPointY},           // GetPointY
    Entry{397, &CMacroCommandSet::Pending<397>},        // SetInputGradation
    Entry{398, &CMacroCommandSet::Pending<398>},        // SetGridSettings
    Entry{400, &CMacroCommandSet::SetCompositeText},    // set a composite text
    Entry{403, &CMacroCommandSet::Pending<403>},        // fill with attributes
    Entry{406, &CMacroCommandSet::Pending<406>},        // SetInputInterior
    Entry{409, &CMacroCommandSet::Pending<409>},        // hide turtle
    Entry{411, &CMacroCommandSet::SetIndentPositions},  // set indent positions
    Entry{415, &CMacroCommandSet::Pending<415>},        // SetSimpleDrag
    Entry{417, &CMacroCommandSet::Pending<417>},        // set input planes
    Entry{420, &CMacroCommandSet::InsertDocumentOverlapHere},  // InsertDocumentOverlapHere
    Entry{422, &CMacroCommandSet::InsertDocumentOverlap},  // InsertDocumentOverlap
    Entry{424, &CMacroCommandSet::InsertDocumentPage},  // InsertDocumentPage
    Entry{426, &CMacroCommandSet::InsertDocumentText},  // InsertDocumentText
    Entry{428, &CMacroCommandSet::Pending<428>},        // InsertFigureOnPage
    Entry{429, &CMacroCommandSet::Pending<429>},        // InsertIntoComposite
    Entry{430, &CMacroCommandSet::InsertReferFig},  // InsertReferFig
    Entry{432, &CMacroCommandSet::InsertLineBreaks},  // insert line breaks
    Entry{433, &CMacroCommandSet::InsertText},  // insert text
    Entry{434, &CMacroCommandSet::SetWritingDirection},  // set writing direction
    Entry{435, &CMacroCommandSet::Pending<435>},        // GetCoordinateWindowShown
    Entry{436, &CMacroCommandSet::Pending<436>},        // is reference-figure editing on
    Entry{437, &CMacroCommandSet::Pending<437>},        // GetLayoutSubMode
    Entry{438, &CMacroCommandSet::Pending<438>},        // mouse button state
    Entry{442, &CMacroCommandSet::Pending<442>},        // GetDisplayScale
    Entry{443, &CMacroCommandSet::IsCaretOnSuperscript},  // is the caret character of class 40
    Entry{444, &CMacroCommandSet::TextFrameNameExists},  // does a text frame of that name exist
    Entry{447, &CMacroCommandSet::Pending<447>},        // join figures
    Entry{449, &CMacroCommandSet::ShowPageAtPoint},     // show a page and a point
    Entry{450, &CMacroCommandSet::Pending<450>},        // jump to the last page with figures
    Entry{451, &CMacroCommandSet::StepCaretByCode<2>},  // caret step code 2
    Entry{452, &CMacroCommandSet::Pending<452>},        // jump to the first page with figures
    Entry{453, &CMacroCommandSet::StepCaretByCode<1>},  // caret step code 1
    Entry{454, &CMacroCommandSet::MoveCaretToLineColumn},  // move caret to line and column
    Entry{459, &CMacroCommandSet::Pending<459>},        // SetLayoutSubMode
    Entry{460, &CMacroCommandSet::Pending<460>},        // turtle turn the other way
    Entry{461, &CMacroCommandSet::CreateLine},          // create line
    Entry{462, &CMacroCommandSet::Pending<462>},        // SetInputLineAttributes
    Entry{464, &CMacroCommandSet::SetEditorLineSpacing},  // set the editor value of text command 5031
    Entry{466, &CMacroCommandSet::Pending<466>},        // SetInputLineStyle
    Entry{467, &CMacroCommandSet::Pending<467>},        // SetInputLineWeight
    Entry{468, &CMacroCommandSet::CreatePolyline},      // create polyline
    Entry{471, &CMacroCommandSet::Pending<471>},        // SetPaneLink
    Entry{472, &CMacroCommandSet::LoadDocument},  // Load
    Entry{474, &CMacroCommandSet::LoadDocumentFormat},  // LoadFormat
    Entry{475, &CMacroCommandSet::Pending<475>},        // document command 6027
    Entry{481, &CMacroCommandSet::NewBezier},           // NewBezier
    Entry{482, &CMacroCommandSet::NewCircle},           // NewCircle
    Entry{483, &CMacroCommandSet::Pending<483>},        // MakeAssistLineFigure
    Entry{485, &CMacroCommandSet::NewPoint},            // NewPoint
    Entry{486, &CMacroCommandSet::NewEllipse},          // NewEllipse
    Entry{487, &CMacroCommandSet::NewComposite},        // NewComposite
    Entry{488, &CMacroCommandSet::NewLine},             // NewLine
    Entry{489, &CMacroCommandSet::NewPolyline},         // NewPolyline
    Entry{490, &CMacroCommandSet::CreateTextFrame},  // create a text frame
    Entry{492, &CMacroCommandSet::Pending<492>},        // area of the selected figure
    Entry{494, &CMacroCommandSet::Pending<494>},        // length of the selected figure
    Entry{496, &CMacroCommandSet::Pending<496>},        // measure-line kind
    Entry{500, &CMacroCommandSet::Pending<500>},        // create measure line type 5
    Entry{501, &CMacroCommandSet::Pending<501>},        // MLineSetup arrows
    Entry{502, &CMacroCommandSet::Pending<502>},        // create measure line type 3
    Entry{503, &CMacroCommandSet::Pending<503>},        // create measure line type 15
    Entry{504, &CMacroCommandSet::Pending<504>},        // create measure line type 9
    Entry{505, &CMacroCommandSet::Pending<505>},        // create measure line type 12
    Entry{506, &CMacroCommandSet::Pending<506>},        // create measure line type 7
    Entry{507, &CMacroCommandSet::Pending<507>},        // MLineSetup lines
    Entry{508, &CMacroCommandSet::Pending<508>},        // create measure line type 11
    Entry{509, &CMacroCommandSet::Pending<509>},        // create measure line type 14
    Entry{510, &CMacroCommandSet::Pending<510>},        // create measure line type 4
    Entry{511, &CMacroCommandSet::Pending<511>},        // create measure line type 8
    Entry{512, &CMacroCommandSet::Pending<512>},        // MLineSetup geometry
    Entry{513, &CMacroCommandSet::Pending<513>},        // MLineSetup units
    Entry{514, &CMacroCommandSet::Pending<514>},        // MLineSetup characters
    Entry{515, &CMacroCommandSet::Pending<515>},        // MLineSetup tolerance
    Entry{516, &CMacroCommandSet::Pending<516>},        // create measure line type 10
    Entry{517, &CMacroCommandSet::Pending<517>},        // create measure line type 13
    Entry{518, &CMacroCommandSet::Pending<518>},        // mirror selection
    Entry{522, &CMacroCommandSet::Pending<522>},        // hide the mouse cursor
    Entry{523, &CMacroCommandSet::Pending<523>},        // show the mouse cursor
    Entry{524, &CMacroCommandSet::Pending<524>},        // move selection to a point
    Entry{526, &CMacroCommandSet::Pending<526>},        // move the mouse cursor to a point
    Entry{527, &CMacroCommandSet::Pending<527>},        // move pages
    Entry{531, &CMacroCommandSet::Pending<531>},        // change figure planes
    Entry{533, &CMacroCommandSet::Pending<533>},        // move a range of reference figures
    Entry{535, &CMacroCommandSet::Pending<535>},        // ShowFigurePosition
    Entry{539, &CMacroCommandSet::ShowNextPage},        // next page
    Entry{540, &CMacroCommandSet::MoveToNextTextFrame},  // MoveToTextFrame
    Entry{541, &CMacroCommandSet::Pending<541>},        // InsertOleObject
    Entry{543, &CMacroCommandSet::Pending<543>},        // PasteToFit
    Entry{546, &CMacroCommandSet::Pending<546>},        // SetPasteFitOptions
    Entry{550, &CMacroCommandSet::OpenTextFrameByNumber},  // open text frame by number
    Entry{551, &CMacroCommandSet::OpenTextFrameByName},  // open text frame by name
    Entry{552, &CMacroCommandSet::Pending<552>},        // no operation
    Entry{555, &CMacroCommandSet::Pending<555>},  // hand background and zoom defaults to the host
    Entry{557, &CMacroCommandSet::Pending<557>},  // set current page
    Entry{558, &CMacroCommandSet::Pending<558>},  // set PageJumpMode
    Entry{559, &CMacroCommandSet::Pending<559>},  // special figure kind 3 (two points, two angles)
    Entry{566, &CMacroCommandSet::Pending<566>},  // paste
    Entry{568, &CMacroCommandSet::Pending<568>},  // SetInputLineColor
    Entry{570, &CMacroCommandSet::Pending<570>},  // turtle pen down
    Entry{571, &CMacroCommandSet::Pending<571>},  // turtle pen up
    Entry{572, &CMacroCommandSet::Pending<572>},  // special figure kind 12 (three lengths, azimuth,
                                                  // depression)
    Entry{573,
          &CMacroCommandSet::Pending<573>},  // special figure kind 13 (three lengths, cube angles)
    Entry{574, &CMacroCommandSet::Pending<574>},          // special figure kind 14
    Entry{575, &CMacroCommandSet::Pending<575>},          // set plane name
    Entry{576, &CMacroCommandSet::Pending<576>},          // set PageRegist
    Entry{578, &CMacroCommandSet::Pending<578>},          // SetSnapSettings
    Entry{579, &CMacroCommandSet::CreateRegularPolygon},  // create regular polygon
    Entry{582, &CMacroCommandSet::ShowPreviousPage},      // previous page
    Entry{583, &CMacroCommandSet::MoveToPreviousTextFrame},  // move to the previous text frame
    Entry{584, &CMacroCommandSet::Pending<584>},          // special figure kind 15 (prism sides)
    Entry{587, &CMacroCommandSet::Pending<587>},          // select figures by number
    Entry{588, &CMacroCommandSet::Pending<588>},          // special figure kind 16 (prism sides)
    Entry{591, &CMacroCommandSet::CompleteRangeSelection},  // complete the range selection
    Entry{592, &CMacroCommandSet::BeginRangeSelection},  // begin a range selection
    Entry{593, &CMacroCommandSet::MarkRangeStart},  // mark the range start
    Entry{595, &CMacroCommandSet::Pending<595>},    // register the selection as a reference figure
    Entry{598, &CMacroCommandSet::Pending<598>},    // AddViewObject
    Entry{600, &CMacroCommandSet::Pending<600>},    // redraw the target pane
    Entry{601, &CMacroCommandSet::Pending<601>},    // redraw all panes
    Entry{602, &CMacroCommandSet::Pending<602>},    // redraw a region of a page
    Entry{604, &CMacroCommandSet::Pending<604>},    // register the edited reference figure
    Entry{605, &CMacroCommandSet::Pending<605>},    // set the edit region
    Entry{612, &CMacroCommandSet::ReplaceText},  // ReplaceText
    Entry{614, &CMacroCommandSet::SelectFromStartMark},  // select from the start mark
    Entry{615, &CMacroCommandSet::Pending<615>},    // turtle turn
    Entry{616, &CMacroCommandSet::Pending<616>},    // rotate selection
    Entry{618, &CMacroCommandSet::Pending<618>},    // chamfer or round corners
    Entry{627, &CMacroCommandSet::SaveArea},  // SaveArea
    Entry{629, &CMacroCommandSet::SaveDxf},  // SaveDxf
    Entry{631, &CMacroCommandSet::SaveDocumentAs},  // SaveAs
    Entry{633, &CMacroCommandSet::SavePage},  // SavePage
    Entry{635, &CMacroCommandSet::SaveReferFig},  // SaveReferFig
    Entry{637, &CMacroCommandSet::SaveText},  // SaveText
    Entry{639, &CMacroCommandSet::Pending<639>},    // SetDisplayScale
    Entry{640, &CMacroCommandSet::Pending<640>},    // set DraftMode
    Entry{641, &CMacroCommandSet::Pending<641>},    // scroll down
    Entry{642, &CMacroCommandSet::Pending<642>},    // scroll home
    Entry{643, &CMacroCommandSet::Pending<643>},    // scroll left
    Entry{644, &CMacroCommandSet::Pending<644>},    // scroll right
    Entry{645, &CMacroCommandSet::Pending<645>},    // scroll up
    Entry{646, &CMacroCommandSet::SetSearchOptions},  // SetSearchOptions
    Entry{647, &CMacroCommandSet::FindText},  // FindText
    Entry{649, &CMacroCommandSet::GetSearchStateFlag},  // GetSearchStateFlag
    Entry{650, &CMacroCommandSet::Pending<650>},    // select all figures of the active page
    Entry{651, &CMacroCommandSet::Pending<651>},    // set pick aperture
    Entry{653, &CMacroCommandSet::Pending<653>},    // select by the selection method
    Entry{655, &CMacroCommandSet::NoTextOperation<655>},  // (no operation)
    Entry{657, &CMacroCommandSet::Pending<657>},    // selection option
    Entry{658, &CMacroCommandSet::Pending<658>},    // set selection method
    Entry{659, &CMacroCommandSet::Pending<659>},    // set one-object selection
    Entry{663, &CMacroCommandSet::Pending<663>},    // set select planes
    Entry{664, &CMacroCommandSet::Pending<664>},    // set selection priority
    Entry{665, &CMacroCommandSet::Pending<665>},    // set the selection restriction by figure kinds
    Entry{666, &CMacroCommandSet::SetPenPosition},  // SetPenPosition
    Entry{667, &CMacroCommandSet::Pending<667>},    // turtle set heading
    Entry{668, &CMacroCommandSet::Pending<668>},    // turtle move to
    Entry{669, &CMacroCommandSet::Pending<669>},    // repeated copy
    Entry{671, &CMacroCommandSet::Pending<671>},    // show turtle
    Entry{672, &CMacroCommandSet::Pending<672>},    // slide effect on or off
    Entry{674, &CMacroCommandSet::Pending<674>},    // slide background colour
    Entry{676, &CMacroCommandSet::Pending<676>},    // slide wallpaper picture
    Entry{677, &CMacroCommandSet::Pending<677>},    // slide background gradation
    Entry{678, &CMacroCommandSet::Pending<678>},    // slide background kind
    Entry{679, &CMacroCommandSet::Pending<679>},    // slide effect by name
    Entry{680, &CMacroCommandSet::Pending<680>},    // leave slide mode
    Entry{681, &CMacroCommandSet::Pending<681>},    // slide marker
    Entry{682, &CMacroCommandSet::Pending<682>},    // enter slide mode
    Entry{683, &CMacroCommandSet::Pending<683>},    // SetSnapAngle
    Entry{684, &CMacroCommandSet::CreateSmoothCurve},  // create smooth curve through points
    Entry{687, &CMacroCommandSet::Pending<687>},       // SplitPane
    Entry{688, &CMacroCommandSet::Pending<688>},       // remove chamfer or rounding
    Entry{690, &CMacroCommandSet::StepCaretByCode<5>},  // caret step code 5
    Entry{693, &CMacroCommandSet::Pending<693>},       // move the figures of a rectangle
    Entry{695, &CMacroCommandSet::SetSuperscriptKind},  // text command 5028 with value
    Entry{699, &CMacroCommandSet::InsertTabs},  // insert tabs
    Entry{700, &CMacroCommandSet::BeginDrawOnly},      // BeginDrawOnly
    Entry{701, &CMacroCommandSet::SetTextFrameName},  // name the open text frame
    Entry{702, &CMacroCommandSet::SetParagraphSpacing},  // set paragraph spacing
    Entry{704, &CMacroCommandSet::SetTextFrameStyle},  // set text-frame style
    Entry{706, &CMacroCommandSet::CheckTextEditing},  // text editing check only
    Entry{711, &CMacroCommandSet::Pending<711>},       // set transparency and apply it
    Entry{713, &CMacroCommandSet::Pending<713>},       // undo or redo
    Entry{714, &CMacroCommandSet::Pending<714>},       // clear the protection mark
    Entry{717, &CMacroCommandSet::Pending<717>},       // RecallViewObject
    Entry{746, &CMacroCommandSet::Pending<746>},       // GetDesktop
    Entry{768, &CMacroCommandSet::Pending<768>},       // SetAssistLineDefaults
    Entry{1082, &CMacroCommandSet::Pending<1082>},     // document command 2064
    Entry{1097, &CMacroCommandSet::Pending<1097>},     // set bottom ornament
    Entry{1098, &CMacroCommandSet::Pending<1098>},     // set top ornament
    Entry{1102, &CMacroCommandSet::Pending<1102>},     // set margins
    Entry{1103, &CMacroCommandSet::Pending<1103>},     // set page numbering start and print options
    Entry{1104, &CMacroCommandSet::Pending<1104>},     // set page number position
    Entry{1105, &CMacroCommandSet::Pending<1105>},     // set document paper
    Entry{1319, &CMacroCommandSet::Pending<1319>},  // choose paper and reduction for paper printing
    Entry{1336, &CMacroCommandSet::Pending<1336>},  // TakeInteriorFromChange
    Entry{1387, &CMacroCommandSet::GetCaretPosition},  // get caret position
    Entry{1393, &CMacroCommandSet::GetCharSpacing},  // get character spacing
    Entry{1422, &CMacroCommandSet::Pending<1422>},  // get bottom ornament
    Entry{1423, &CMacroCommandSet::Pending<1423>},  // get top ornament
    Entry{1425, &CMacroCommandSet::Pending<1425>},  // get margins
    Entry{1426, &CMacroCommandSet::GetDocumentFileName},  // GetDocumentFileName
    Entry{1427, &CMacroCommandSet::Pending<1427>},  // get page numbering start and print options
    Entry{1428, &CMacroCommandSet::Pending<1428>},  // get page number position
    Entry{1429, &CMacroCommandSet::Pending<1429>},  // get document paper
    Entry{1441, &CMacroCommandSet::Pending<1441>},  // SetDesktop
    Entry{1447, &CMacroCommandSet::GetPointSetPoints},  // GetPointSetPoints
    Entry{1448, &CMacroCommandSet::NewPointSet},        // NewPointSet
    Entry{1463, &CMacroCommandSet::GetLastSearchText},  // GetLastSearchText
    Entry{1514, &CMacroCommandSet::Pending<1514>},      // rail line
    Entry{1517, &CMacroCommandSet::Pending<1517>},      // special arrow kind 18
    Entry{1518, &CMacroCommandSet::Pending<1518>},      // special arrow kind 20
    Entry{1519, &CMacroCommandSet::Pending<1519>},      // special arrow kind 17
    Entry{1520, &CMacroCommandSet::Pending<1520>},      // special arrow kind 19
    Entry{1521, &CMacroCommandSet::Pending<1521>},      // special arrow kind 21
    Entry{1528, &CMacroCommandSet::Pending<1528>},      // special figure kind 5
    Entry{1529, &CMacroCommandSet::Pending<1529>},      // special figure kind 4 (trapezoid ratio)
    Entry{1530, &CMacroCommandSet::Pending<1530>},      // spiral
    Entry{1532, &CMacroCommandSet::Pending<1532>},      // special figure kind 6 (cross ratios)
    Entry{1533, &CMacroCommandSet::Pending<1533>},      // star
    Entry{1534, &CMacroCommandSet::Pending<1534>},      // special arrow kind 22
    Entry{1535, &CMacroCommandSet::Pending<1535>},      // parallel lines
    Entry{1540, &CMacroCommandSet::Pending<1540>},      // select by the selection method, extended
    Entry{1841, &CMacroCommandSet::Pending<1841>},      // print
    Entry{1844, &CMacroCommandSet::Pending<1844>},      // print on the chosen paper
    Entry{1850, &CMacroCommandSet::Pending<1850>},      // print a region
    Entry{1871, &CMacroCommandSet::Pending<1871>},      // old-macro request 15
    Entry{1901, &CMacroCommandSet::Pending<1901>},      // rename a reference figure
};
static_assert(kCommands.size() == CMacroCommandSet::kCommandCount);

}  // namespace

const CMacroCommandSet::CommandEntry* CMacroCommandSet::FindCommand(int32_t number) {
  auto found = std::lower_bound(kCommands.begin(), kCommands.end(), number,
                                [](const Entry& e, int32_t n) { return e.number < n; });
  return found != kCommands.end() && found->number == number ? &*found : nullptr;
}

const CMacroCommandSet::CommandEntry* CMacroCommandSet::CommandTable() { return kCommands.data(); }
