#pragma once
// The HTML import's walk over a laid-out HTML tree, installed into the DOCX
// document's tree hooks at start-up (TDOCXDocument::ImportHTML runs it).

void RegisterDOCXHtmlImport();
