#pragma once
// The key decoder: terminal input bytes to key pairs and mouse reports.
